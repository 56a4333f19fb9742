/*
 * Exercises the high score table: ranking in memory, the gzip-packed XML file, and several games
 * sharing that file. Scores keeps one table per process, so the fixture gives each test a fresh
 * directory and reloads before it starts. Add changes memory alone; Save merges the runs added
 * since the last load or save into the stored table under a lock file, and Load replaces memory
 * with what is stored. Tests play the part of another game by writing the file directly, by
 * holding the lock, or by forking real processes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/runtime/Settings.h"
#include "objectfiles/FileLock.h"
#include "objectfiles/Gzip.h"
#include "objectfiles/Utility.h"
#include "persistence/Scores.h"

using namespace ZEngine;

namespace {

using Rows = std::vector<SavedScore>;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Packs text the way the stored file is packed, so tests can supply documents that the game itself
// would not write.
std::string Gzipped(const std::string& text) {
    const Orvane::Bytes packed = Orvane::Gzip::Compress(Orvane::Bytes(text.begin(), text.end()));
    return std::string(packed.begin(), packed.end());
}

std::string Gunzipped(const std::string& bytes) {
    const Orvane::Bytes out =
        Orvane::Gzip::Decompress(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 1 << 20);
    return std::string(out.begin(), out.end());
}

// Each test gets its own data directory and a freshly loaded table.
class ScoresTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;

    void SetUp() override {
        // mkdtemp fills in the X characters within this buffer, so it has to be modifiable.
        std::string pattern = (std::filesystem::temp_directory_path() / "zandoro-scores-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        Settings::SetDataDirectoryOverride(dir.string());
        // Has to follow the override: it reads from the new, empty directory and so drops the rows
        // the previous test left in the shared table.
        Scores::Load();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string File() const { return (dir / "Scores.dat").string(); }
    // Loads the table from a Scores.dat holding exactly these bytes.
    void LoadFile(const std::string& bytes) {
        PutFile(File(), bytes);
        Scores::Load();
    }
    // Returns a copy, so a table kept from before a save or load does not change along with the
    // shared one.
    static Rows Table() { return Scores::Instance().TopScores; }
    // Bypasses Add with its ranking and its refusals. Tests that call Add afterwards pass rows
    // that are already in order.
    static void Fill(const Rows& rows) { Scores::Instance().TopScores = rows; }
};

// A missing file is an ordinary start, and loading must not create one.
TEST_F(ScoresTest, StartsEmptyWithoutAFile) {
    EXPECT_EQ(Scores::HighScore(), 0);
    EXPECT_TRUE(Table().empty());
    EXPECT_EQ(Scores::FileName(), File());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

// Add answers whether the row entered the table; a refused row leaves it unchanged.
TEST_F(ScoresTest, RefusesAScoreOfZero) {
    Fill({{1, 40}});
    EXPECT_FALSE(Scores::Add(3, 0));
    EXPECT_EQ(Table(), (Rows{{1, 40}}));
    EXPECT_TRUE(Scores::Add(3, -5));  // only 0 is refused
}

TEST_F(ScoresTest, AFirstScoreBecomesTheHighScore) {
    EXPECT_TRUE(Scores::Add(2, 50));
    EXPECT_EQ(Scores::HighScore(), 50);
    EXPECT_TRUE(Scores::Add(1, 80));
    EXPECT_EQ(Table(), (Rows{{1, 80}, {2, 50}}));
    EXPECT_EQ(Scores::HighScore(), 80);
}

// A newcomer has to beat the tenth score. Level 9 with 100 points loses to the level 1 row with
// 100, although level decides between equal scores elsewhere. Then 101 replaces that row, and 5000
// enters at the front and pushes 101 out, leaving 200 as the last.
TEST_F(ScoresTest, ATieWithTheTenthRowStaysOutOfAFullTable) {
    const Rows full = {{5, 1000}, {5, 900}, {5, 800}, {5, 700}, {5, 600},
                       {5, 500},  {5, 400}, {5, 300}, {5, 200}, {1, 100}};
    Fill(full);
    EXPECT_FALSE(Scores::Add(9, 100));
    EXPECT_FALSE(Scores::Add(9, 99));
    EXPECT_EQ(Table(), full);

    EXPECT_TRUE(Scores::Add(1, 101));
    Rows expected = full;
    expected.back() = {1, 101};
    EXPECT_EQ(Table(), expected);

    EXPECT_TRUE(Scores::Add(2, 5000));
    EXPECT_EQ(Table().size(), 10u);
    EXPECT_EQ(Table().front(), SavedScore(2, 5000));
    EXPECT_EQ(Table().back(), SavedScore(5, 200));
}

// The higher level comes first, and both orders of adding must give the same table.
TEST_F(ScoresTest, EqualScoresRankByLevelWhateverTheOrderOfAdding) {
    for (const Rows& order : {Rows{{1, 500}, {4, 500}}, Rows{{4, 500}, {1, 500}}}) {
        Scores::Clear();
        for (const SavedScore& row : order) EXPECT_TRUE(Scores::Add(row.Level, row.Score));
        EXPECT_EQ(Table(), (Rows{{4, 500}, {1, 500}}));
    }
}

// Two identical rows are two runs, so adding must not remove duplicates.
TEST_F(ScoresTest, AnEqualRowIsKeptBesideTheOther) {
    Fill({{3, 900}, {2, 300}, {1, 10}});
    EXPECT_TRUE(Scores::Add(2, 300));
    EXPECT_EQ(Table(), (Rows{{3, 900}, {2, 300}, {2, 300}, {1, 10}}));
}

TEST_F(ScoresTest, TheTableStaysRankedAndHoldsTheBestTen) {
    // The fixed seed makes a failure repeatable. The narrow ranges are chosen for collisions: 500
    // draws from 64 scores and 4 levels yield many ties, along with zeros and negative scores.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> score(-3, 60), level(1, 4);
    int best = INT_MIN;
    for (int i = 0; i < 500; ++i) {
        const int s = score(random);
        Scores::Add(level(random), s);
        // Add refuses a zero, so it must not count towards the expected best.
        if (s != 0) best = std::max(best, s);
        const Rows rows = Table();
        ASSERT_LE(rows.size(), 10u);
        // Neighbours may compare equal, because identical rows are kept.
        for (std::size_t r = 1; r < rows.size(); ++r)
            ASSERT_LE(rows[r - 1].CompareTo(rows[r]), 0) << "at row " << r;
        ASSERT_EQ(Scores::HighScore(), best);
    }
    EXPECT_EQ(Table().size(), 10u);
}

// A negative result means the left row ranks first. Subtracting would overflow here, as INT_MAX -
// INT_MIN does not fit an int, and could give the wrong sign. The third line tries the same on
// levels, with equal scores.
TEST_F(ScoresTest, CompareToNeverOverflows) {
    EXPECT_LT(SavedScore(0, INT_MAX).CompareTo(SavedScore(0, INT_MIN)), 0);
    EXPECT_GT(SavedScore(0, INT_MIN).CompareTo(SavedScore(0, INT_MAX)), 0);
    EXPECT_LT(SavedScore(INT_MAX, 5).CompareTo(SavedScore(INT_MIN, 5)), 0);
    EXPECT_EQ(SavedScore(3, 5).CompareTo(SavedScore(3, 5)), 0);
    Fill({{1, INT_MAX}, {1, 5}});
    EXPECT_TRUE(Scores::Add(1, INT_MIN + 1));
    EXPECT_EQ(Table().back(), SavedScore(1, INT_MIN + 1));
}

TEST_F(ScoresTest, ASavedTableLoadsBackTheSame) {
    for (const SavedScore& row : Rows{{2, 300}, {1, 50}, {4, 500}, {3, 500}, {2, 300}})
        Scores::Add(row.Level, row.Score);
    const Rows before = Table();
    Scores::Save();
    // Empties memory first, so that rows found afterwards can have come from the file alone. Clear
    // by itself does not touch the file.
    Scores::Clear();
    Scores::Load();
    EXPECT_EQ(Table(), before);
}

TEST_F(ScoresTest, SavesExactlyTheDocumentOtherPlatformsWrite) {
    Scores::Add(2, 300);
    Scores::Save();
    // Compared after unpacking, since the same text can be packed into different gzip bytes.
    EXPECT_EQ(Gunzipped(FileText(File())),
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<Scores xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n"
              "  <TopScores>\r\n"
              "    <SavedScore>\r\n"
              "      <Level>2</Level>\r\n"
              "      <Score>300</Score>\r\n"
              "    </SavedScore>\r\n"
              "  </TopScores>\r\n"
              "</Scores>");
    // Saving a cleared table must write an empty list and not bring the stored 300 back.
    Scores::Clear();
    Scores::Save();
    EXPECT_NE(Gunzipped(FileText(File())).find("\r\n  <TopScores />\r\n</Scores>"), std::string::npos);
}

TEST_F(ScoresTest, LoadsATableWrittenElsewhere) {
    LoadFile(
        Gzipped("<?xml version=\"1.0\"?>\n<Scores xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n  <TopScores>\n"
                "    <SavedScore>\n      <Level>4</Level>\n      <Score>500</Score>\n    </SavedScore>\n"
                "    <SavedScore>\n      <Score>20</Score>\n    </SavedScore>\n  </TopScores>\n</Scores>\n"));
    // The second row has no Level and gets 0.
    EXPECT_EQ(Table(), (Rows{{4, 500}, {0, 20}}));
    EXPECT_EQ(Scores::HighScore(), 500);
}

TEST_F(ScoresTest, AnyDamagedFileLoadsAsAnEmptyTable) {
    const std::string good = Gzipped(
        "<Scores><TopScores><SavedScore><Level>2</Level><Score>300</Score></SavedScore></TopScores></"
        "Scores>");
    std::string badCrc = good;
    // A gzip file ends in eight bytes, four of checksum and then four of length. The sixth byte
    // from the end therefore lies in the checksum, and the packed data stays intact.
    badCrc[badCrc.size() - 6] ^= 0x20;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // In the non-numeric case the first row is valid, yet it must not survive: the table loads as
    // a whole or not at all.
    const Case cases[] = {
        {"empty file", ""},
        {"not gzip", "<Scores><TopScores /></Scores>"},
        {"truncated gzip", good.substr(0, good.size() / 2)},
        {"bad crc", badCrc},
        {"not xml", Gzipped("\x01\x02\x03")},
        {"another root", Gzipped("<Twitter><TopScores /></Twitter>")},
        {"non-numeric level",
         Gzipped("<Scores><TopScores><SavedScore><Level>2</Level><Score>300</Score></SavedScore>"
                 "<SavedScore><Level>two</Level></SavedScore></TopScores></Scores>")},
        {"a gzip bomb", Gzipped("<Scores><TopScores>" + std::string(6 << 20, ' ') + "</TopScores></Scores>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a row in memory first, so a load that failed and left the old table standing would
        // be noticed.
        Fill({{9, 9999}});
        LoadFile(c.bytes);
        EXPECT_TRUE(Table().empty());
        EXPECT_EQ(Scores::HighScore(), 0);
    }
}

// Saving takes the stored table into account, so an unreadable file must count as empty there and
// not block the save.
TEST_F(ScoresTest, ANewSaveReplacesADamagedFile) {
    LoadFile("damaged");
    Scores::Add(1, 10);
    Scores::Save();
    Scores::Load();
    EXPECT_EQ(Table(), (Rows{{1, 10}}));
}

TEST_F(ScoresTest, AFailedSaveKeepsTheTableInMemory) {
    Scores::Add(2, 300);
    // A regular file stands where the data directory should be, so no file can be created under
    // it.
    const std::filesystem::path notADirectory = dir / "file";
    PutFile(notADirectory.string(), "x");
    Settings::SetDataDirectoryOverride(notADirectory.string());
    EXPECT_NO_THROW(Scores::Save());
    EXPECT_EQ(Table(), (Rows{{2, 300}}));
}

TEST_F(ScoresTest, AnOversizedStoredTableKeepsItsBestTenAndTheNextSaveReadsBack) {
    // 60,000 rows in no order, packed to just under the reader's limit: the best are in the middle.
    std::string rows;
    for (int i = 0; i < 60000; ++i) {
        // 7919 shares no factor with 50000, so the first 50,000 rows run through every remainder
        // once, in scattered order. Row 30000 is lifted far above the others. The largest product,
        // 59999 * 7919, still fits an int.
        const int score = i == 30000 ? 999999 : (i * 7919) % 50000 + 1;
        rows += "<SavedScore><Level>" + std::to_string(i % 9) + "</Level><Score>" + std::to_string(score) +
                "</Score></SavedScore>";
    }
    LoadFile(Gzipped("<Scores><TopScores>" + rows + "</TopScores></Scores>"));
    ASSERT_EQ(Table().size(), 10u);
    EXPECT_EQ(Scores::HighScore(), 999999);
    // Strict order holds although scores repeat: rows i and i + 50000 have the same score, but
    // their levels differ because 50000 % 9 is 5.
    for (std::size_t i = 1; i < Table().size(); ++i)
        EXPECT_LT(Table()[i - 1].CompareTo(Table()[i]), 0) << "in ranking order at row " << i;
    // Nine rows follow the 999999. Even if no score among them repeated, they would reach down no
    // further than 49992.
    EXPECT_GE(Table().back().Score, 49990);

    const Rows loaded = Table();
    EXPECT_FALSE(Scores::Add(1, 25));
    Scores::Save();
    Scores::Load();
    EXPECT_EQ(Table(), loaded) << "the saved file is one the reader accepts";
}

// Save must add just the runs that are new since this game last synchronised. Merging all rows
// would store the 100 twice, as both tables hold it; dropping duplicates would lose one of the two
// 300s, which are separate runs.
TEST_F(ScoresTest, ASaveKeepsWhatAnotherGameStoredMeanwhile) {
    Scores::Add(1, 100);
    Scores::Save();
    // Another game in the same directory loaded that table and stored two runs of its own.
    Scores other;
    other.TopScores = {{3, 700}, {2, 300}, {1, 100}};
    Orvane::Utility::WriteCompressedFile(other, File(), false);

    Scores::Add(2, 300);  // the same row as one of the other game's: a run of its own all the same
    Scores::Save();
    // The save also brings the other game's rows into memory, before any load.
    EXPECT_EQ(Table(), (Rows{{3, 700}, {2, 300}, {2, 300}, {1, 100}}));
    Scores::Load();
    EXPECT_EQ(Table(), (Rows{{3, 700}, {2, 300}, {2, 300}, {1, 100}}));
}

// The stored table holds 5000 and 100 down to 20; this game holds 100 down to 20 and 15. Merging
// gives eleven rows, so 15 falls out again. The 10 that both games dropped must not return from
// either side.
TEST_F(ScoresTest, RowsThisGameLetGoLeaveTheStoredTableToo) {
    for (int i = 1; i <= 10; ++i) Scores::Add(1, i * 10);
    Scores::Save();
    Scores other = Scores::Instance();
    other.TopScores.insert(other.TopScores.begin(), SavedScore(5, 5000));
    other.TopScores.pop_back();  // the other game's best pushed out the 10
    Orvane::Utility::WriteCompressedFile(other, File(), false);

    Scores::Add(1, 15);  // pushes out this game's 10 as well
    Scores::Save();
    Scores::Load();
    const Rows rows = Table();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front(), SavedScore(5, 5000));
    EXPECT_EQ(rows.back(), SavedScore(1, 20));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), SavedScore(1, 15)), 0) << "below the best ten now";

    // Clearing is the exception to merging: the next save must empty the file instead of taking
    // its rows back.
    Scores::Clear();
    Scores::Save();
    Scores::Load();
    EXPECT_TRUE(Table().empty()) << "a cleared table stays cleared";
}

// Four games share a data directory: each loads the empty table, then all of them add and save
// runs at the same time. Every run must be in the table at the end.
TEST_F(ScoresTest, GamesSavingAtTheSameTimeLoseNoRun) {
    // Four games with two runs each make eight rows, below the limit of ten, so a missing row
    // means a lost run and not one that was outranked.
    constexpr int games = 4;
    constexpr int runsEach = 2;
    // Each child writes a byte to ready once it has loaded. The parent then closes its end of go,
    // which releases all children at once.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int g = 0; g < games; ++g) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child first closes its inherited write end of go. While any process holds that end
        // open, the read below cannot see the end of the pipe, and the children would wait
        // forever.
        if (pid == 0) {
            ::close(go[1]);
            Scores::Load();
            char byte = 'r';
            // Exit code 3 reaches the parent through waitpid and fails the test. _exit skips the
            // clean-up of the test program, which belongs to the parent.
            if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
            if (::read(go[0], &byte, 1) != 0) ::_exit(3);  // the end of the pipe is the start signal
            for (int r = 0; r < runsEach; ++r) {
                // Game 0 adds 1000 and 1001 at level 1, game 3 adds 4000 and 4001 at level 4, so
                // every row shows whose it is.
                Scores::Add(g + 1, 1000 * (g + 1) + r);
                Scores::Save();
            }
            Scores::SaveBeforeExit();  // as the game does: a save that found the lock taken is kept for now
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char byte;
    // With its own write end closed, the parent gets 0 here instead of blocking should all
    // children have ended early.
    for (int g = 0; g < games; ++g) ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(go[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::close(ready[0]);
    Scores::Load();
    // Built in ranking order, best first: 4001, 4000, 3001 and so on down to 1000.
    Rows expected;
    for (int g = games; g >= 1; --g)
        for (int r = runsEach - 1; r >= 0; --r) expected.push_back({g, 1000 * g + r});
    EXPECT_EQ(Table(), expected);
}

// A save that cannot get the lock returns without an error, keeps its rows in memory and reports
// them through Unsaved. A later save has to deliver them.
TEST_F(ScoresTest, ASaveThatFindsTheLockTakenKeepsItsRowForTheNextSave) {
    Scores::Add(2, 300);
    Scores::Save();
    {
        const Orvane::FileLock other(File() + ".lock");  // a game stopped while saving
        Scores::Add(3, 700);
        Scores::Save();
        EXPECT_TRUE(Scores::Unsaved());
        EXPECT_EQ(Table(), (Rows{{3, 700}, {2, 300}})) << "the row stays in the table";
    }
    // Loading discards the unsaved 700 and shows what the file really holds, which is why the row
    // is added again below.
    Scores::Load();
    EXPECT_EQ(Table(), (Rows{{2, 300}})) << "nothing was written under another holder's lock";
    Scores::Add(3, 700);
    Scores::Save();
    Scores::Add(1, 50);
    {
        const Orvane::FileLock other(File() + ".lock");
        Scores::Save();
    }
    ASSERT_TRUE(Scores::Unsaved());
    // The lock is free again by now, so the last chance to save stores the 50 that was held back.
    Scores::SaveBeforeExit();
    EXPECT_FALSE(Scores::Unsaved());
    Scores::Load();
    EXPECT_EQ(Table(), (Rows{{3, 700}, {2, 300}, {1, 50}})) << "the retries stored every row";
}

// When something other than a regular file occupies the lock's place, no lock can be taken. Saves
// then go ahead without one, warn a single time, and neither replace the object nor write through
// it.
TEST_F(ScoresTest, AnOddLockFileIsLeftAloneWithOneWarningAndSavesGoOn) {
    const std::string victim = (dir / "victim").string();
    PutFile(victim, "keep");
    const struct {
        const char* name;
        // Lambdas without captures convert to this pointer. It returns void because ASSERT_EQ
        // leaves its function with a plain return.
        void (*plant)(const std::string& lock, const std::string& victim);
    } cases[] = {
        {"FIFO",
         [](const std::string& lock, const std::string&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
        {"folder",
         [](const std::string& lock, const std::string&) { std::filesystem::create_directory(lock); }},
        {"link",
         [](const std::string& lock, const std::string& to) { std::filesystem::create_symlink(to, lock); }},
    };
    for (const auto& odd : cases) {
        SCOPED_TRACE(odd.name);
        // Undoes the previous case: without a stored file the load empties the table. Removing the
        // lock path deletes a link itself and not its target, so the victim file stays.
        std::filesystem::remove(File());
        Scores::Load();
        const std::string lock = File() + ".lock";
        std::filesystem::remove_all(lock);
        odd.plant(lock, victim);
        std::vector<std::string> warnings;
        Log::SetSink([&](Log::Level level, std::string_view line) {
            if (level == Log::Level::Warning) warnings.emplace_back(line);
        });
        for (int run = 1; run <= 3; ++run) {
            Scores::Add(run, 100 * run);
            Scores::Save();
        }
        // The sink refers to the local warnings, so it must be removed before this pass of the
        // loop ends.
        Log::SetSink({});
        EXPECT_FALSE(Scores::Unsaved());
        Scores::Load();
        EXPECT_EQ(Table(), (Rows{{3, 300}, {2, 200}, {1, 100}}));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Scores.dat.lock"), std::string::npos) << warnings[0];
        EXPECT_EQ(FileText(victim), "keep");
        // symlink_status looks at the link itself. Following it would find the victim, a regular
        // file, and fail the link case wrongly.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)))
            << "left in place";
    }
}

// Ranks are counted from the row's position, starting at 1. The columns are right-aligned to
// widths 4, 12 and 7, matching the header. No directory is needed, hence no fixture.
TEST(ScoresFormat, PrintsRankScoreAndLevel) {
    EXPECT_EQ(Scores::FormatTable(Scores{}), "No scores yet.\n");
    Scores table;
    table.TopScores = {{12, 48210}, {3, 300}};
    EXPECT_EQ(Scores::FormatTable(table),
              "Rank       Score  Level\n"
              "   1       48210     12\n"
              "   2         300      3\n");
}

}  // namespace
