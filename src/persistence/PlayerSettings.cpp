#include "persistence/PlayerSettings.h"

#include <exception>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/core/Log.h"
#include "orvane/Utility.h"

using namespace ZEngine;

std::string PlayerSettings::FileName() { return Application::PersistentDataPath() + "/" + SettingsFileName; }

namespace {
// The settings file is plain XML, so that a player can read and edit it.
const Orvane::FileLayers PlainXml{};

// Reading makes no directory: a start that changes nothing leaves the disk as it was.
std::string FileToRead(const char* name) { return Settings::DataDirectory() + "/" + name; }
}  // namespace

std::optional<std::string> PlayerSettings::Fault() const {
    const auto inRange = [](int side) { return side >= MinWindowSide && side <= MaxWindowSide; };
    if (!inRange(WindowWidth) || !inRange(WindowHeight))
        return "window size " + std::to_string(WindowWidth) + "x" + std::to_string(WindowHeight) +
               " is out of range";
    return std::nullopt;
}

PlayerSettings PlayerSettings::Load() {
    try {
        std::optional<PlayerSettings> read =
            Orvane::Utility::ReadFile<PlayerSettings>(FileToRead(SettingsFileName), PlainXml);
        if (!read) return {};
        if (const std::optional<std::string> fault = read->Fault()) {
            Log::Warning("the settings in " + FileToRead(SettingsFileName) + " are not usable (" + *fault + "); using the defaults");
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
