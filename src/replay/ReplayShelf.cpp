/*
 * Keeps replay files in one folder and ties them to the rows of the score table by score and level
 * alone. The file name carries both, so it serves as the index, and the folder is read anew for
 * each lookup or tidying. Keep writes a file and then tidies; Tidy removes files beyond what the
 * table has rows for; FileOf finds the file of a rank.
 */
#include "replay/ReplayShelf.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/StoredFiles.h"
#include "engine/runtime/Settings.h"
#include "objectfiles/AtomicFileWriter.h"
#include "persistence/Scores.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Extension = ".zrp";

using Row = std::pair<int, int>;  // score, level

// The row a file name stands for; none for any other file.
std::optional<Row> RowOf(const std::string& name) {
    int score = 0, level = 0, used = 0;
    unsigned id = 0;
    // %n is not counted in the result, so 3 means all fields were read. It is stored only once
    // ".zrp" has matched: "1200-7-0a1b2c3d.zrp" sets used to 19, its full length, while a wrong
    // ending leaves 0 and trailing characters make the name longer than used.
    if (std::sscanf(name.c_str(), "%d-%d-%8x.zrp%n", &score, &level, &id, &used) != 3) return std::nullopt;
    if (static_cast<std::size_t>(used) != name.size()) return std::nullopt;
    return Row{score, level};
}

// The shelf's files by row, in name order.
std::map<Row, std::vector<fs::path>> Shelved() {
    std::map<Row, std::vector<fs::path>> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range instead of a throw,
    // so the shelf counts as empty.
    for (const auto& entry : fs::directory_iterator(ReplayShelf::Folder(), error)) {
        if (!entry.is_regular_file(error)) continue;
        if (const auto row = RowOf(entry.path().filename().string())) files[*row].push_back(entry.path());
    }
    // Directory order is unspecified; FileOf picks by position and needs a stable one.
    for (auto& [row, paths] : files) std::sort(paths.begin(), paths.end());
    return files;
}

// Eight hex digits, low byte first in the file: 78 56 34 12 gives "12345678". Fewer than 16 bytes
// give "00000000".
std::string Id(const std::vector<std::uint8_t>& bytes) {
    char id[16];
    // The checksum field of the file (bytes 12 to 15).
    const unsigned crc =
        bytes.size() >= 16
            ? (bytes[12] | bytes[13] << 8 | bytes[14] << 16 | static_cast<unsigned>(bytes[15]) << 24)
            : 0;
    std::snprintf(id, sizeof id, "%08x", crc);
    return id;
}

}  // namespace

std::string ReplayShelf::Folder() {
    return (fs::path(ZEngine::Settings::DataDirectory()) / "Replays").string();
}

void ReplayShelf::Keep(const std::vector<std::uint8_t>& bytes, int score, int level, const Scores& table) {
    try {
        fs::create_directories(Folder());
        fs::permissions(Folder(), fs::perms::owner_all, fs::perm_options::replace);
        const std::string name =
            std::to_string(score) + "-" + std::to_string(level) + "-" + Id(bytes) + Extension;
        Orvane::AtomicFileWriter file((fs::path(Folder()) / name).string());
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    } catch (const std::exception& e) {
        ZEngine::Log::Warning(std::string("Replays: the replay was not kept: ") + e.what());
    }
    // Runs even after a failed write. The table must already hold the run's row, or the file just
    // written is removed here.
    Tidy(table);
}

void ReplayShelf::Tidy(const Scores& table) {
    std::map<Row, std::size_t> rows;
    for (const SavedScore& row : table.TopScores) ++rows[{row.Score, row.Level}];
    for (const auto& [row, paths] : Shelved()) {
        // Two rows of score 1200 at level 7 keep two files, so the oldest of three goes; a pair no
        // longer in the table keeps none.
        const std::size_t keep = rows.count(row) ? rows[row] : 0;
        // The newest files of a row stay: names carry no time, so the file times decide.
        std::vector<fs::path> byAge = paths;
        std::error_code error;
        std::sort(byAge.begin(), byAge.end(), [&](const fs::path& a, const fs::path& b) {
            return fs::last_write_time(a, error) > fs::last_write_time(b, error);
        });
        for (std::size_t i = keep; i < byAge.size(); ++i) {
            // A false result without an error means the file was already gone, which counts as
            // removed.
            if (!fs::remove(byAge[i], error) && error) {
                ZEngine::Log::Warning("Replays: cannot remove " + byAge[i].string() + ": " + error.message());
                continue;
            }
            ZEngine::StoredFiles::Removed(byAge[i].string());
        }
    }
}

std::optional<std::string> ReplayShelf::FileOf(const Scores& table, std::size_t rank) {
    if (rank >= table.TopScores.size()) return std::nullopt;
    const SavedScore& row = table.TopScores[rank];
    // Equal rows share the files in name order: with one equal row above, this rank takes the
    // second file, or none if there is only one.
    std::size_t equalAbove = 0;
    for (std::size_t i = 0; i < rank; ++i)
        if (table.TopScores[i] == row) ++equalAbove;
    const auto files = Shelved();
    const auto found = files.find({row.Score, row.Level});
    if (found == files.end() || equalAbove >= found->second.size()) return std::nullopt;
    return found->second[equalAbove].string();
}
