#include "persistence/PlayerSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Settings.h"
#include "objectfiles/Utility.h"

using namespace ZEngine;

std::string PlayerSettings::FileName() { return Application::ConfigPath() + "/" + SettingsFileName; }

namespace {
// The settings file is plain XML, so that a player can read and edit it.
const Orvane::FileLayers PlainXml{};

// Reading makes no directory: a start that changes nothing leaves the disk as it was.
std::string FileToRead(const char* name) { return Application::ConfigDirectoryPath() + "/" + name; }

// Older games kept the settings beside the score table: such a file moves to the config directory
// once, unless that already has its own. Failing to move it leaves it where it is, still unread.
void MoveFromDataDirectory(const char* name) {
    namespace fs = std::filesystem;
    const fs::path old = fs::path(Application::DataDirectoryPath()) / name;
    if (old == fs::path(Application::ConfigDirectoryPath()) / name) return;
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(old, error)) || fs::exists(FileToRead(name), error)) return;
    try {
        const fs::path moved = fs::path(Application::ConfigPath()) / name;
        fs::rename(old, moved, error);
        // Another file system: copy, then remove the old one only once the copy is whole.
        if (error == std::errc::cross_device_link) {
            fs::copy_file(old, moved, error);
            if (!error) fs::remove(old, error);
        }
        if (error) throw fs::filesystem_error("cannot move the settings", old, moved, error);
        Log::Info("the settings moved from " + old.string() + " to " + moved.string());
    } catch (const std::exception& failure) {
        Log::Warning(std::string("the settings could not be moved to the config directory: ") +
                     failure.what());
    }
}
}  // namespace

std::optional<std::string> PlayerSettings::Fault() const {
    const auto inRange = [](int side) { return side >= MinWindowSide && side <= MaxWindowSide; };
    if (!inRange(WindowWidth) || !inRange(WindowHeight))
        return "window size " + std::to_string(WindowWidth) + "x" + std::to_string(WindowHeight) +
               " is out of range";
    return std::nullopt;
}

PlayerSettings PlayerSettings::Load() {
    MoveFromDataDirectory(SettingsFileName);
    try {
        std::optional<PlayerSettings> read =
            Orvane::Utility::ReadFile<PlayerSettings>(FileToRead(SettingsFileName), PlainXml);
        if (!read) return {};
        if (const std::optional<std::string> fault = read->Fault()) {
            Log::Warning("the settings in " + FileToRead(SettingsFileName) + " are not usable (" + *fault +
                         "); using the defaults");
            return {};
        }
        return *read;
    } catch (const std::exception& error) {
        Log::Warning(std::string("the settings could not be read; using the defaults: ") + error.what());
        return {};
    }
}

void PlayerSettings::Save(const PlayerSettings& settings) {
    try {
        Orvane::Utility::WriteFile(settings, FileName(), PlainXml);
    } catch (const std::exception& error) {
        Log::Warning(std::string("the settings could not be saved: ") + error.what());
    }
}
