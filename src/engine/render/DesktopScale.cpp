/*
 * Derives a display scale factor from the desktop's settings. Under SDL's x11 driver a
 * whole-number GDK_SCALE wins, then Xft.dpi, read over an X connection opened and closed for each
 * call. With neither usable, as with other drivers and on Emscripten, the result is 1.
 */
#include "engine/render/DesktopScale.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef __EMSCRIPTEN__
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#endif

namespace ZEngine {

namespace {
constexpr double StandardDpi = 96.0;

// Text that is one number and nothing else, or nothing.
bool ReadNumber(const char* text, double& value) {
    if (!text || !*text) return false;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    // In "96dpi" parsing stops before the end, so the whole text is refused.
    return error == std::errc() && stop == end && value > 0.0;
}

#ifndef __EMSCRIPTEN__
// Xft.dpi from the X server's resources (what the desktop's settings daemon or xrdb put there).
std::string XftDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    std::string dpi;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            // The size counts the closing null, hence one less; the copy must precede destroying
            // the database that owns the bytes.
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
                dpi.assign(value.addr, value.size > 0 ? value.size - 1 : 0);
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return dpi;
}
#endif
}  // namespace

double DesktopScale::FromSettings(const char* gdkScale, const char* xftDpi) {
    double value = 0.0;
    // A fractional "1.5" is passed over here and the DPI decides.
    if (ReadNumber(gdkScale, value) && value == static_cast<int>(value))
        return std::clamp(value, 1.0, Largest);
    // 144 gives 1.5; 72 gives 0.75, raised to 1.
    if (ReadNumber(xftDpi, value)) return std::clamp(value / StandardDpi, 1.0, Largest);
    return 1.0;
}

double DesktopScale::Current() {
#ifdef __EMSCRIPTEN__
    return 1.0;
#else
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null until its video subsystem is initialised.
    if (!driver || std::strcmp(driver, "x11") != 0) return 1.0;
    const std::string dpi = XftDpi();
    return FromSettings(std::getenv("GDK_SCALE"), dpi.empty() ? nullptr : dpi.c_str());
#endif
}

}  // namespace ZEngine
