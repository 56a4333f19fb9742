// The choices a player makes that should outlast the program: mute, fullscreen, and the window's
// size and place on the desktop. Stored in Settings.xml in the config directory as plain XML,
// written whole through the object files (atomic, mode 0600). A Settings.xml left in the data
// directory by an older game is moved there by the first Load.
//
// Load never fails: a missing file gives the defaults quietly; a damaged or foreign file, or one
// whose window size is out of range, gives the defaults and a warning. A failed save is logged
// and ignored, like the score table's: nothing the player does stops over this file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class PlayerSettings {
  public:
    static constexpr std::string_view ClassName = "PlayerSettings";
    static constexpr int MinWindowSide = 64;
    static constexpr int MaxWindowSide = 16384;
    static constexpr int NoPosition = -1000000;  // let the desktop place the window

    bool Muted = false;
    bool Fullscreen = false;
    int WindowWidth = 1280;
    int WindowHeight = 720;
    int WindowX = NoPosition;
    int WindowY = NoPosition;

    bool operator==(const PlayerSettings&) const = default;
    bool HasWindowPosition() const { return WindowX != NoPosition && WindowY != NoPosition; }

    template <class V>
    void VisitFields(V& v) {
        v("Muted", Muted);
        v("Fullscreen", Fullscreen);
        v("WindowWidth", WindowWidth);
        v("WindowHeight", WindowHeight);
        v("WindowX", WindowX);
        v("WindowY", WindowY);
    }

    // The stored settings, or the defaults (see above); never throws, and makes no directory
    // unless it moves an old file.
    static PlayerSettings Load();
    // Replaces Settings.xml with these settings; errors are logged and ignored.
    static void Save(const PlayerSettings& settings);
    // The config directory (created when missing) joined with Settings.xml.
    static std::string FileName();

  private:
    static constexpr const char* SettingsFileName = "Settings.xml";
    // Why these settings cannot be used as they are, or empty when they can.
    std::optional<std::string> Fault() const;
};
