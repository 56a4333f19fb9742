// ReplayShelf: the replays of the top-ten rows, kept beside Scores.dat in the folder Replays of
// the data directory, one file a row named SCORE-LEVEL-ID.zrp (ID: the replay's checksum). A run
// that enters the table leaves its replay there, written as the table is (a temporary file
// renamed over, mode 0600); each time, the replays whose rows have left the table are removed.
// Rows of equal score and level share their files in any order: each is the replay of such a
// run. Scores.dat itself is untouched. In the page the data directory is stored in IndexedDB,
// and the replays with it. The game never stops over these files: errors are logged and leave
// the shelf as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Scores;

class ReplayShelf {
  public:
    // The data directory joined with Replays.
    static std::string Folder();
    // Stores bytes as the replay of a row of score and level, then tidies against table.
    static void Keep(const std::vector<std::uint8_t>& bytes, int score, int level, const Scores& table);
    // Removes every replay no row of table accounts for (of equal rows, as many files stay).
    static void Tidy(const Scores& table);
    // The replay of the table's row at rank (0: the best), if one is kept.
    static std::optional<std::string> FileOf(const Scores& table, std::size_t rank);
};
