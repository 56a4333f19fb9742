// Fonts: the game's two faces (DejaVu Sans, regular and bold) opened once per pixel size and
// kept until the faces change. Measuring works without a window or renderer, so layout can be
// tested headless. A missing font file is an error (std::runtime_error naming the file).
//
// The page starts with a small cut of each face (what its first screens show) and takes the whole
// faces once they have arrived (UseFaces). Text drawn in between shows a box for a character the
// cut lacks; every cache of laid-out or drawn text compares Generation() and makes itself again,
// so that the same text then draws with the real glyphs.
#pragma once

#include <cstdint>
#include <string>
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

    // Takes these two files as the faces from now on. Both are read and opened before anything
    // changes: if either fails, the faces in use stay and it throws std::runtime_error naming the
    // file. On success every open size is closed and Generation() moves on.
    static void UseFaces(const std::string& regularPath, const std::string& boldPath);
    // Whether the regular face has a glyph for this character (false draws a box).
    static bool HasGlyph(char32_t character);
    // Counts the changes of faces since the start (0 until UseFaces first succeeds).
    static std::uint64_t Generation();
};

}  // namespace ZEngine
