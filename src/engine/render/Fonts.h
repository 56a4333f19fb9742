// Fonts: the game's two faces (DejaVu Sans, regular and bold) opened once per pixel size and
// kept for the program's life. Measuring works without a window or renderer, so layout can be
// tested headless. A missing font file is an error (std::runtime_error naming the file).
#pragma once

#include <string_view>

struct _TTF_Font;

namespace ZEngine {

class Fonts {
  public:
    static constexpr const char* RegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* BoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The face at this pixel size (clamped to 1..512), opened on first use.
    static _TTF_Font* Get(int pixelSize, bool bold);
    // Width in pixels of a line of UTF-8 text; 0 for empty text.
    static int MeasureWidth(std::string_view utf8, int pixelSize, bool bold);
    // Height in pixels of one line at this size.
    static int LineHeight(int pixelSize, bool bold);
};

}  // namespace ZEngine
