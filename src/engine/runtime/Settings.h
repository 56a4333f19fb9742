// Settings: the build settings, each overridable at run time by an environment variable, so that
// packagers and tests can point the game elsewhere without rebuilding.
//   data directory   ZANDORO_DATA_DIR (else $XDG_DATA_HOME/zandoro, else ~/.local/share/zandoro)
//   config directory the data directory when one is chosen (--data-dir, ZANDORO_DATA_DIR), else
//                    $XDG_CONFIG_HOME/zandoro, else ~/.config/zandoro
//   A relative XDG_DATA_HOME or XDG_CONFIG_HOME is ignored, as the XDG base directories say.
//   Twitter API      ZANDORO_TWITTER_API (its client sits below the game)
//   CA bundle        ZANDORO_CA_FILE (an extra trusted certificate bundle; none by default)
//   browser          ZANDORO_BROWSER (a program and optional arguments, split at spaces, no shell)
// The game's own settings (the Twitter keys, its links, the Facebook switch) are GameSettings.
#pragma once

#include <optional>
#include <string>

namespace ZEngine {

class Settings {
  public:
    // Where the score table and the Twitter record live.
    static std::string DataDirectory();
    // Where the player's settings live.
    static std::string ConfigDirectory();
    // The command line's --data-dir wins over everything else.
    static void SetDataDirectoryOverride(std::optional<std::string> dir) {
        DataDirOverride_ = std::move(dir);
    }
    // Empty when there is no API to reach (ZANDORO_TWITTER_API set to nothing, or a web build
    // without a relay): the Twitter dialog then opens Twitter's share page.
    static std::string TwitterApi();
    // Empty when no extra bundle is configured.
    static std::string CaFile();
    static std::string Browser();
    // Whether ZANDORO_BROWSER is set (headless runs start a browser only then).
    static bool BrowserConfigured();
    // The environment variable's value, or fallback when it is unset or empty.
    static std::string EnvironmentOr(const char* name, const char* fallback);

  private:
    // The directory given on the command line or by ZANDORO_DATA_DIR, if any.
    static std::optional<std::string> ChosenDataDirectory();

    static inline std::optional<std::string> DataDirOverride_;
};

}  // namespace ZEngine
