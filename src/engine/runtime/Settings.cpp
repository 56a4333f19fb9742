#include "engine/runtime/Settings.h"

#include <cstdlib>

#include "BuildSettings.h"

namespace ZEngine {

namespace {
std::string EnvOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string(fallback);
}
}  // namespace

namespace {
// An XDG base directory counts only when it is an absolute path; a relative one is ignored.
std::string XdgDirectory(const char* variable, const char* underHome) {
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return std::string(xdg) + "/zandoro";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + underHome;
}
}  // namespace

std::optional<std::string> Settings::ChosenDataDirectory() {
    if (DataDirOverride_) return *DataDirOverride_;
    if (const char* dir = std::getenv("ZANDORO_DATA_DIR"); dir && *dir) return std::string(dir);
    return std::nullopt;
}

std::string Settings::DataDirectory() {
    if (auto chosen = ChosenDataDirectory()) return *chosen;
    return XdgDirectory("XDG_DATA_HOME", "/.local/share/zandoro");
}

std::string Settings::ConfigDirectory() {
    // A directory chosen for the game holds all of its files, so that it is self-contained.
    if (auto chosen = ChosenDataDirectory()) return *chosen;
    return XdgDirectory("XDG_CONFIG_HOME", "/.config/zandoro");
}

std::string Settings::TwitterApi() {
    // Set but empty is a setting of its own: no API to reach.
    const char* value = std::getenv("ZANDORO_TWITTER_API");
    return value ? std::string(value) : std::string(BuildSettings::TwitterApi);
}
std::string Settings::CaFile() { return EnvOr("ZANDORO_CA_FILE", ""); }
std::string Settings::Browser() { return EnvOr("ZANDORO_BROWSER", BuildSettings::Browser); }
bool Settings::BrowserConfigured() {
    const char* value = std::getenv("ZANDORO_BROWSER");
    return value && *value;
}
std::string Settings::EnvironmentOr(const char* name, const char* fallback) { return EnvOr(name, fallback); }

}  // namespace ZEngine
