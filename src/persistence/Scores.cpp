#include "persistence/Scores.h"

#include <cstdio>
#include <exception>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "orvane/Utility.h"

namespace {

struct Table {
    Scores scores;
    bool loaded = false;
};

// The one table; its address never changes, so references from Instance() stay valid across Load.
Table& TheTable() {
    static Table table;
    return table;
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
    try {
        // Reading creates nothing: a missing directory holds no table (--print-scores only reads).
        const std::string file = Application::DataDirectoryPath() + "/" + ScoresFileName;
        if (std::optional<Scores> read = Orvane::Utility::ReadCompressedFile<Scores>(file, false))
            loaded = std::move(*read);
    } catch (const std::exception& error) {
        Log::Warning(std::string("the score table could not be read and starts empty: ") + error.what());
    }
    Table& table = TheTable();
    table.scores = std::move(loaded);
    table.loaded = true;
}

void Scores::Save() {
    try {
        Orvane::Utility::WriteFile(Instance(), FileName(), false, true, false, {}, {});
    } catch (const std::exception& error) {
        Log::Warning(std::string("the score table could not be saved: ") + error.what());
    }
}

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
