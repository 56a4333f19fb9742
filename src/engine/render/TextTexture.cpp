/*
 * Holds a line of text with its measured size and the id and version its picture is cached under.
 * Set measures and raises the version only on a real change, and the id passes to one owner on a
 * move, so it is released once.
 */
#include "engine/render/TextTexture.h"

#include <utility>

#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace ZEngine {

TextTexture::TextTexture() : Id_(Sprite::NextImageId()) {}

TextTexture::TextTexture(TextTexture&& other) noexcept
    : Text_(std::move(other.Text_)),
      PixelSize_(other.PixelSize_),
      Bold_(other.Bold_),
      Width_(other.Width_),
      Height_(other.Height_),
      Id_(std::exchange(other.Id_, 0)),
      Version_(other.Version_) {}

TextTexture& TextTexture::operator=(TextTexture&& other) noexcept {
    if (this == &other) return *this;
    // The picture under the old id must go before the id is overwritten; afterwards nothing here
    // could name it.
    if (Id_) Renderer::ReleaseImage(Id_);
    Text_ = std::move(other.Text_);
    PixelSize_ = other.PixelSize_;
    Bold_ = other.Bold_;
    Width_ = other.Width_;
    Height_ = other.Height_;
    Id_ = std::exchange(other.Id_, 0);
    Version_ = other.Version_;
    return *this;
}

TextTexture::~TextTexture() {
    if (Id_) Renderer::ReleaseImage(Id_);
}

bool TextTexture::Set(std::string_view text, int pixelSize, bool bold) {
    const std::uint64_t faces = Fonts::Generation();
    // The font generation counts too: the same text in new faces can have another width.
    if (text == Text_ && pixelSize == PixelSize_ && bold == Bold_ && faces == FontGeneration_) return false;
    FontGeneration_ = faces;
    Text_.assign(text);
    PixelSize_ = pixelSize;
    Bold_ = bold;
    Width_ = Fonts::MeasureWidth(Text_, PixelSize_, Bold_);
    Height_ = Fonts::LineHeight(PixelSize_, Bold_);
    ++Version_;
    return true;
}

}  // namespace ZEngine
