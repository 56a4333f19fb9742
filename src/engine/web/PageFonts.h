// PageFonts: the page's whole faces taking over from the small cut it starts with. The page fetches
// them after its first frame and writes them into the program's files; until then text draws in
// the cut, and a character it lacks shows as a box. A face that fails to arrive or to open leaves
// the cut in use (the page may try again).
#pragma once

namespace ZEngine {

class PageFonts {
  public:
    // Where the page writes the whole faces (fonts.js names the same two paths).
    static constexpr const char* RegularPath = "/page-fonts/DejaVuSans.ttf";
    static constexpr const char* BoldPath = "/page-fonts/DejaVuSans-Bold.ttf";

    // Takes the two files as the game's faces; false (with a warning in the log) when either cannot
    // be read or opened, and then nothing changes.
    static bool TakeWholeFaces(const char* regularPath, const char* boldPath);
};

}  // namespace ZEngine
