// WebPage: what the engine asks of the page it runs in, in a browser build.
#pragma once

#include <string>

namespace ZEngine {

class WebPage {
public:
    // Opens address in a new tab of the browser; false when the browser refused (a pop-up
    // blocker, an answer that came too long after the tap): the page then offers the player a
    // link to it.
    static bool OpenInNewTab(const std::string& address);
    // The date (month 1 to 12) in the short form of the browser's language.
    static std::string ShortDate(int year, int month, int day);
    // Holds a screen wake lock while on is true, where the browser offers one (the page asks
    // again when it comes back into sight); false lets it go.
    static void KeepScreenOn(bool on);
};

}  // namespace ZEngine
