// DesktopScale: how much an X11 desktop enlarges what it shows. X11 gives a window no units of
// its own, so a desktop that scales by 2 (GDK_SCALE=2, or Xft.dpi 192 in the X resources) expects
// a program to make its window twice as large in pixels. GDK_SCALE, when set to a whole number from
// 1 up, wins over Xft.dpi; Xft.dpi counts in steps of 96. Other systems (Wayland, the browser, no
// display) scale windows themselves or not at all: 1 there.
#pragma once

namespace ZEngine {

class DesktopScale {
  public:
    static constexpr double Largest = 4.0;

    // The scale of the desktop SDL's video runs on (1 when unknown), from 1 to Largest.
    static double Current();
    // The scale a GDK_SCALE value and an Xft.dpi value give (either may be null: not set).
    static double FromSettings(const char* gdkScale, const char* xftDpi);
};

}  // namespace ZEngine
