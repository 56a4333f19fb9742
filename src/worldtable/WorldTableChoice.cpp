/*
 * Loads and saves the choice as one file, turning exceptions into a logged warning, so callers
 * only see a default choice or false.
 */
#include "worldtable/WorldTableChoice.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "objectfiles/Utility.h"

using namespace ZEngine;

namespace {
constexpr const char* FileName = "WorldTable.dat";
}  // namespace

WorldTableChoice WorldTableChoice::Load() {
    try {
        const std::optional<WorldTableChoice> stored = Orvane::Utility::ReadCompressedFile<WorldTableChoice>(
            Application::DataDirectoryPath() + "/" + FileName, false);
        if (stored) return *stored;
    } catch (const std::exception& error) {
        Log::Warning(std::string("the world table choice could not be read: ") + error.what());
    }
    // Reached both when no file is stored and after a failed read; the default has Asked false, so
    // the question can come up again.
    return {};
}

bool WorldTableChoice::Save(const WorldTableChoice& choice) {
    try {
        Orvane::Utility::WriteCompressedFile(choice, Application::PersistentDataPath() + "/" + FileName,
                                             false);
    } catch (const std::exception& error) {
        Log::Warning(std::string("the world table choice could not be saved: ") + error.what());
        // The caller's choice object is untouched by a failed write and can still be used until
        // the game ends.
        return false;
    }
    return true;
}
