// Application services: quitting, the editor flag, opening a web address, the persistent data
// directory and the system's pause notices.
// Opening an address never goes through a shell: the configured browser program is started with
// posix_spawn and the address as its one extra argument, and only http(s) addresses are opened,
// so an address can never become an option or a command. Headless runs print "open-url ADDRESS"
// on standard output and start the browser only when ZANDORO_BROWSER is set.
#pragma once

#include <ctime>
#include <string>

namespace ZEngine {

class Application {
  public:
    // Asks the game loop to stop after this frame.
    static void Quit() { QuitRequested_ = true; }
    static bool QuitRequested() { return QuitRequested_; }
    static void ClearQuit() { QuitRequested_ = false; }
    // Whether the program may end itself: not in a browser, where a page cannot close its tab
    // and a stopped loop would leave a live-looking picture that no longer answers.
    static constexpr bool CanQuit() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return true;
#endif
    }

    // False in the product; tests may set it.
    static bool IsEditor() { return Editor_; }
    static void SetEditor(bool editor) { Editor_ = editor; }

    static bool IsHeadless() { return Headless_; }
    static void SetHeadless(bool headless) { Headless_ = headless; }

    // Opens an http or https address in the system browser; returns false (and logs why) when
    // the address is refused or the browser could not be started.
    static bool OpenURL(const std::string& address);

    // The directory for the game's files, created (mode 0700, missing parents 0755) when
    // missing. Throws std::runtime_error when it cannot be created.
    static std::string PersistentDataPath();
    // The same directory without creating anything, for reading: it may not exist.
    static std::string DataDirectoryPath();
    // The directory for the player's settings, created like the data directory.
    static std::string ConfigPath();
    // The same directory without creating anything.
    static std::string ConfigDirectoryPath();

    // The date in the short form of the player's language: the system's locale on the desktop
    // (the classic form when it names a locale the system lacks), the browser's language in a page.
    // The system's locale is the one the process had when first asked.
    static std::string ShortDate(const std::tm& date);

    // The system paused (true) or resumed (false) the application: every component hears of it.
    static void NotifyPause(bool paused);
    // The program is ending, or the page is hidden or being unloaded: every component hears of it.
    static void NotifyLeave();

    // Keeps the screen from dimming (true) while the player plays, or lets it dim again. A
    // desktop's screen saver is already kept off by SDL while the window is open; a browser is
    // asked for a screen wake lock where it has one.
    static void KeepScreenOn(bool on);

    // Tells a screen reader what the player cannot see: the screen that opened, the score at the
    // end of a run. The page speaks it through its live region; the desktop has no reader to tell.
    static void Announce(const std::string& text);
    // The last text announced; empty before the first.
    static const std::string& LastAnnouncement() { return LastAnnouncement_; }
    // A short buzz of the device, where it has a vibration motor the platform lets us use (a
    // phone's browser); elsewhere nothing. The caller decides whether the player wants it.
    static void Vibrate(int milliseconds);

    // Now is a fitting moment to offer installing the game (a run has just ended, nothing is
    // being played): a browser page shows its install offer once, where the browser has one;
    // elsewhere nothing.
    static void OfferInstallation();

  private:
    static void ReapBrowsers();
    static inline bool QuitRequested_ = false;
    static inline bool Editor_ = false;
    static inline bool Headless_ = false;
    static inline std::string LastAnnouncement_;
};

}  // namespace ZEngine
