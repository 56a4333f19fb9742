// The device's top-ten table of runs, best first, stored in Scores.dat in the persistent data
// directory as gzip-compressed XML (no encryption).
//
// The one table lives behind Instance() and is loaded at the first use of any operation here.
// A missing, damaged or unreadable file gives an empty table, and a failed save is ignored: the
// game never stops over its score file, and the table in memory stays as it was. Add only
// changes the table in memory; the caller saves. Only the main thread uses the table, but
// several games may share one data directory: a save merges, under a lock file beside the
// table (Scores.dat.lock), what the others stored meanwhile.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/SavedScore.h"

class Scores {
  public:
    static constexpr std::string_view ClassName = "Scores";

    std::vector<SavedScore> TopScores;  // in ranking order, best first

    bool operator==(const Scores&) const = default;

    template <class V>
    void VisitFields(V& v) {
        v("TopScores", TopScores);
    }

    // The one table, loaded from Scores.dat the first time anything asks for it.
    static Scores& Instance();
    // Replaces the table with the one in Scores.dat, or an empty one when the file is missing or
    // cannot be read as a table; never throws, never creates the data directory. Up to ten rows
    // are taken as stored; of a longer table only the best ten, in ranking order.
    static void Load();
    // Under the lock, reads Scores.dat again, applies this game's changes since it last loaded or
    // saved (rows added, rows dropped) to what is stored, keeps the best ten and replaces the file
    // whole; the table then holds the merged rows. A missing or unreadable stored table counts as
    // the one last seen. The lock is tried once unless lockWait says otherwise, so a save never
    // holds up a frame. Errors (a lock another game holds among them) are logged, and leave the
    // table in memory as it was and unsaved: the next save, or SaveBeforeExit, stores its rows.
    // A lock file that is no lock file is left alone with one warning; the folder is locked instead.
    static void Save(std::chrono::milliseconds lockWait = std::chrono::milliseconds{0});
    // When the last save did not go through: saves again, waiting up to two seconds for the lock.
    static void SaveBeforeExit();
    // The last save did not reach the file.
    static bool Unsaved();
    // Offers a run to the table: false, and no change, for a score of 0 or one that does not
    // beat the tenth row of a full table (a tie stays out, whatever its level); otherwise inserts
    // the row in ranking order, next to any equal row, keeps the best ten and returns true.
    // Does not save.
    static bool Add(int level, int score);
    // Takes one row equal to row out of the table; false, and no change, when there is none.
    // Does not save.
    static bool Remove(const SavedScore& row);
    // Empties the table in memory; does not save.
    static void Clear();
    // The best score, or 0 for an empty table; a constant-time look at the first row.
    static int HighScore();
    // Where the table is stored: the persistent data directory joined with Scores.dat.
    static std::string FileName();

    // The table as text for the command line: a header, then one "rank score level" line per
    // row; "No scores yet." for an empty table. Every line ends in a newline.
    static std::string FormatTable(const Scores& table);

  private:
    // The read-merge-write of Save, when this game's turn has come.
    static void SaveNow(std::chrono::milliseconds lockWait);

    static constexpr const char* ScoresFileName = "Scores.dat";
    static constexpr std::size_t TopScoreCount = 10;
};
