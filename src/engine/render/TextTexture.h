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

    // Sets what it shows; returns false (and changes nothing) when all three are unchanged and the
    // faces are the same as when it was last set (new faces draw the same text anew).
    bool Set(std::string_view text, int pixelSize, bool bold);
    const std::string& Text() const { return Text_; }
    int PixelSize() const { return PixelSize_; }
    bool Bold() const { return Bold_; }
    // Width and line height in pixels (0 width for empty text).
    int Width() const { return Width_; }
    int Height() const { return Height_; }

    // Cache identity: the id stays, the version counts content changes.
    std::uint64_t Id() const { return Id_; }
    std::uint64_t Version() const { return Version_; }

  private:
    std::string Text_;
    int PixelSize_ = 0;
    bool Bold_ = false;
    int Width_ = 0;
    int Height_ = 0;
    std::uint64_t Id_;  // 0 after being moved from
    std::uint64_t Version_ = 0;
    std::uint64_t FontGeneration_ = 0;  // Fonts::Generation() when last set
};

}  // namespace ZEngine
