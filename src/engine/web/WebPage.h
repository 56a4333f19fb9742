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
    // Puts text into the page's live region, which screen readers read out when it changes.
    static void Announce(const std::string& text);
    // navigator.vibrate for that long, where the browser offers it.
    static void Vibrate(int milliseconds);
    // The page may offer installing itself now (it does so once, and only when the browser
    // has offered it an install prompt).
    static void OfferInstallation();
    // Whether the player has tapped, clicked or typed in the page since it opened: before that
    // the browser lets no sound play.
    static bool PlayerHasActed();
    // Whether the page shows something else over the whole picture (the screen that asks to
    // turn an upright phone): nothing drawn then can be seen.
    static bool PictureCovered();
};

// The page's own handlers call in here between animation frames: a page that goes out of sight
// or is turned pauses the game at once (its frames stop while hidden, so the game would learn
// of it only on return).
extern "C" void zandoro_page_pause();

}  // namespace ZEngine
