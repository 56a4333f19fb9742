/*
 * Keeps no copy in memory: a query reads the file again, and an offer of a positive score does so
 * before it decides whether to write.
 */
#include "persistence/DailyBest.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "objectfiles/Utility.h"

using namespace ZEngine;

namespace {

constexpr const char* FileName = "Daily.dat";

std::optional<DailyBest> Stored() {
    try {
        return Orvane::Utility::ReadCompressedFile<DailyBest>(
            Application::DataDirectoryPath() + "/" + FileName, false);
    } catch (const std::exception& error) {
        Log::Warning(std::string("the daily best could not be read: ") + error.what());
    }
    return std::nullopt;
}

}  // namespace

int DailyBest::Of(int day) {
    const std::optional<DailyBest> stored = Stored();
    // A failed read and another day's record both end as 0, so any positive score then passes the
    // test in Offer.
    return stored && stored->Day == day ? stored->Score : 0;
}

bool DailyBest::Offer(int day, int score) {
    // With 500 stored for the day, 500 is refused and 501 goes on to the write.
    if (score <= 0 || score <= Of(day)) return false;
    try {
        Orvane::Utility::WriteCompressedFile(DailyBest{day, score},
                                             Application::PersistentDataPath() + "/" + FileName, false);
    } catch (const std::exception& error) {
        Log::Warning(std::string("the daily best could not be saved: ") + error.what());
        return false;
    }
    return true;
}
