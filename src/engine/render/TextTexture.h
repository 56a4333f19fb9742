// TextTexture: one line of text in one face and size, drawn as a white picture that the painter
// tints. The renderer makes the texture when the text is first drawn and again only after the
// text, size or face really changed (colour changes cost nothing), so a steady label allocates
// nothing per frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ZEngine {

class TextTexture {
  public:
    TextTexture();
    TextTexture(const TextTexture&) = delete;
    TextTexture& operator=(const TextTexture&) = delete;
    TextTexture(TextTexture&& other) noexcept;
    TextTexture& operator=(TextTexture&& other) noexcept;
    ~TextTexture();

    // Sets what it shows; returns false (and changes nothing) when all three are unchanged.
    bool Set(std::string_view text, int pixelSize, bool bold);
    const std::string& Text() const { return text_; }
    int PixelSize() const { return pixelSize_; }
    bool Bold() const { return bold_; }
    // Width and line height in pixels (0 width for empty text).
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Cache identity: the id stays, the version counts content changes.
    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }

  private:
    std::string text_;
    int pixelSize_ = 0;
    bool bold_ = false;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t id_;  // 0 after being moved from
    std::uint64_t version_ = 0;
};

}  // namespace ZEngine
