#include "persistence/Scores.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SharedFiles.h"
#include "engine/runtime/Application.h"
#include "objectfiles/FileLock.h"
#include "objectfiles/Utility.h"

using namespace ZEngine;

namespace {

struct Table {
    Scores scores;
    std::vector<SavedScore> base;  // the rows as last loaded or saved: what the file held then
    std::string baseFile;          // the file they were loaded from or saved to
    bool loaded = false;
    bool unsaved = false;     // the last save did not reach the file: the next one retries
    std::string refusedLock;  // a lock file found to be no lock file: its folder is locked instead
};

// The one table; its address never changes, so references from Instance() stay valid across Load.
Table& TheTable() {
    static Table table;
    return table;
}

bool RanksAhead(const SavedScore& a, const SavedScore& b) { return a.CompareTo(b) < 0; }

std::vector<SavedScore> Ranked(std::vector<SavedScore> rows) {
    std::stable_sort(rows.begin(), rows.end(), RanksAhead);
    return rows;
}

// What is on disk, with this game's changes since base applied: rows it added join, rows it let
// go (pushed out of the ten, or cleared) leave. Whatever other games stored meanwhile stays.
std::vector<SavedScore> Merge(const std::vector<SavedScore>& disk, const std::vector<SavedScore>& base,
                              const std::vector<SavedScore>& memory, std::size_t keep) {
    const std::vector<SavedScore> rankedBase = Ranked(base);
    const std::vector<SavedScore> rankedMemory = Ranked(memory);
    std::vector<SavedScore> added;
    std::vector<SavedScore> removed;
    std::set_difference(rankedMemory.begin(), rankedMemory.end(), rankedBase.begin(), rankedBase.end(),
                        std::back_inserter(added), RanksAhead);
    std::set_difference(rankedBase.begin(), rankedBase.end(), rankedMemory.begin(), rankedMemory.end(),
                        std::back_inserter(removed), RanksAhead);
    const std::vector<SavedScore> rankedDisk = Ranked(disk);
    std::vector<SavedScore> kept;
    std::set_difference(rankedDisk.begin(), rankedDisk.end(), removed.begin(), removed.end(),
                        std::back_inserter(kept), RanksAhead);
    std::vector<SavedScore> merged;
    std::merge(kept.begin(), kept.end(), added.begin(), added.end(), std::back_inserter(merged), RanksAhead);
    if (merged.size() > keep) merged.resize(keep);
    return merged;
}

}  // namespace

Scores& Scores::Instance() {
    Table& table = TheTable();
    if (!table.loaded) Load();
    return table.scores;
}

std::string Scores::FileName() { return Application::PersistentDataPath() + "/" + ScoresFileName; }

void Scores::Load() {
    Scores loaded;
    std::string file;
    try {
        // Reading creates nothing: a missing directory holds no table (--print-scores only reads).
        file = Application::DataDirectoryPath() + "/" + ScoresFileName;
        if (std::optional<Scores> read = Orvane::Utility::ReadCompressedFile<Scores>(file, false))
            loaded = std::move(*read);
    } catch (const std::exception& error) {
        Log::Warning(std::string("the score table could not be read and starts empty: ") + error.what());
    }
    // A table of ten is taken as stored; a longer one (no game writes one) keeps its best ten.
    if (loaded.TopScores.size() > TopScoreCount) {
        loaded.TopScores = Ranked(std::move(loaded.TopScores));
        loaded.TopScores.resize(TopScoreCount);
    }
    Table& table = TheTable();
    table.scores = std::move(loaded);
    table.base = table.scores.TopScores;
    table.baseFile = file;
    table.loaded = true;
    table.unsaved = false;
    // A tab that comes back into sight merges what other tabs stored meanwhile.
    if (!file.empty()) SharedFiles::Watch(file, [] { Save(); });
    table.refusedLock.clear();
}

namespace {

// The lock every game sharing the folder takes before it merges; when something else stands in
// the lock file's place, the folder itself, with one warning.
std::optional<Orvane::FileLock> TakeLock(Table& table, const std::string& file,
                                         std::chrono::milliseconds wait) {
    using Orvane::FileLock;
    const std::string lockFile = file + ".lock";
    if (table.refusedLock != lockFile) {
        try {
            return std::optional<FileLock>(std::in_place, lockFile, wait);
        } catch (const FileLock::Refused& refused) {
            Log::Warning(std::string(refused.what()) +
                         "; it is left alone and saves lock the data folder instead");
            table.refusedLock = lockFile;
        }
    }
    return std::optional<FileLock>(std::in_place, std::filesystem::path(file).parent_path().string(), wait,
                                   FileLock::Target::Folder);
}

}  // namespace

void Scores::Save(std::chrono::milliseconds lockWait) {
    Instance();
    TheTable().unsaved = true;
    std::string file;
    try {
        file = FileName();
    } catch (const std::exception& error) {
        Log::Warning(std::string("the score table could not be saved: ") + error.what());
        return;
    }
    // In a browser the merge waits for the turn of this tab; on the desktop it runs at once.
    SharedFiles::Run(file, [lockWait] { SaveNow(lockWait); });
}

void Scores::SaveNow(std::chrono::milliseconds lockWait) {
    Table& table = TheTable();
    try {
        const std::string file = FileName();
        // Other games may share the directory: under the lock, what they stored since this game
        // last looked is merged in, so the last writer does not undo the others.
        const std::optional<Orvane::FileLock> lock = TakeLock(table, file, lockWait);
        // Nothing is known of a file in another directory than the one loaded from (tests move it).
        const std::vector<SavedScore> base = file == table.baseFile ? table.base : std::vector<SavedScore>{};
        // A file gone or unreadable counts as this game last knew it: the table in memory is kept.
        std::vector<SavedScore> disk = base;
        try {
            if (const std::optional<Scores> read = Orvane::Utility::ReadCompressedFile<Scores>(file, false))
                disk = read->TopScores;
        } catch (const std::exception& error) {
            Log::Warning(std::string("the stored score table could not be read and is replaced: ") +
                         error.what());
        }
        Scores merged;
        merged.TopScores = Merge(disk, base, table.scores.TopScores, TopScoreCount);
        Orvane::Utility::WriteCompressedFile(merged, file, false);
        table.scores = std::move(merged);
        table.base = table.scores.TopScores;
        table.baseFile = file;
        table.unsaved = false;
    } catch (const Orvane::FileLock::Busy& busy) {
        Log::Warning(std::string("the score table is kept for the next save: ") + busy.what());
    } catch (const std::exception& error) {
        Log::Warning(std::string("the score table could not be saved: ") + error.what());
    }
}

void Scores::SaveBeforeExit() {
    Instance();
    if (TheTable().unsaved) Save(Orvane::FileLock::DefaultWait);
}

bool Scores::Unsaved() { return TheTable().unsaved; }

bool Scores::Add(int level, int score) {
    if (score == 0) return false;
    std::vector<SavedScore>& rows = Instance().TopScores;
    // ">=" rather than "==" so a table read with more than ten rows is held to ten as well.
    if (rows.size() >= TopScoreCount && rows[TopScoreCount - 1].Score >= score) return false;

    const SavedScore row(level, score);
    // Binary search in ranking order; an equal row ends it at that row's index.
    std::size_t low = 0;
    std::size_t high = rows.size();
    std::size_t place = rows.size();
    bool found = false;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const int order = rows[middle].CompareTo(row);
        if (order == 0) {
            place = middle;
            found = true;
            break;
        }
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (!found) place = low;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(place), row);
    if (rows.size() > TopScoreCount) rows.resize(TopScoreCount);
    return true;
}

bool Scores::Remove(const SavedScore& row) {
    std::vector<SavedScore>& rows = Instance().TopScores;
    const auto found = std::find(rows.begin(), rows.end(), row);
    if (found == rows.end()) return false;
    rows.erase(found);
    return true;
}

void Scores::Clear() { Instance().TopScores.clear(); }

int Scores::HighScore() {
    const std::vector<SavedScore>& rows = Instance().TopScores;
    return rows.empty() ? 0 : rows.front().Score;
}

std::string Scores::FormatTable(const Scores& table) {
    if (table.TopScores.empty()) return "No scores yet.\n";
    std::string text = "Rank       Score  Level\n";
    char line[64];
    std::size_t rank = 0;
    for (const SavedScore& row : table.TopScores) {
        std::snprintf(line, sizeof line, "%4zu  %10d  %5d\n", ++rank, row.Score, row.Level);
        text += line;
    }
    return text;
}
