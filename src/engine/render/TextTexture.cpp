#include "engine/render/TextTexture.h"

#include <utility>

#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace ZEngine {

TextTexture::TextTexture() : id_(Sprite::NextImageId()) {}

TextTexture::TextTexture(TextTexture&& other) noexcept
    : text_(std::move(other.text_)),
      pixelSize_(other.pixelSize_),
      bold_(other.bold_),
      width_(other.width_),
      height_(other.height_),
      id_(std::exchange(other.id_, 0)),
      version_(other.version_) {}

TextTexture& TextTexture::operator=(TextTexture&& other) noexcept {
    if (this == &other) return *this;
    if (id_) Renderer::ReleaseImage(id_);
    text_ = std::move(other.text_);
    pixelSize_ = other.pixelSize_;
    bold_ = other.bold_;
    width_ = other.width_;
    height_ = other.height_;
    id_ = std::exchange(other.id_, 0);
    version_ = other.version_;
    return *this;
}

TextTexture::~TextTexture() {
    if (id_) Renderer::ReleaseImage(id_);
}

bool TextTexture::Set(std::string_view text, int pixelSize, bool bold) {
    if (text == text_ && pixelSize == pixelSize_ && bold == bold_) return false;
    text_.assign(text);
    pixelSize_ = pixelSize;
    bold_ = bold;
    width_ = Fonts::MeasureWidth(text_, pixelSize_, bold_);
    height_ = Fonts::LineHeight(pixelSize_, bold_);
    ++version_;
    return true;
}

}  // namespace ZEngine
