// The replays beside Scores.dat: each row that a run entered keeps its run's replay, private to
// the user, and a replay goes once its row has left the table; other files are left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/Settings.h"
#include "persistence/Scores.h"
#include "replay/ReplayShelf.h"

namespace fs = std::filesystem;

namespace {

struct Shelf : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("zandoro-shelf-" + std::to_string(::getpid()));
    Scores table;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        ZEngine::Settings::SetDataDirectoryOverride(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }

    // A stand-in for a replay's bytes, told apart by its checksum field.
    static std::vector<std::uint8_t> Bytes(std::uint8_t tag) {
        std::vector<std::uint8_t> bytes(40, 0);
        bytes[12] = tag;
        return bytes;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(ReplayShelf::Folder()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(Shelf, EachEnteredRowKeepsItsReplayPrivateAndARowThatLeavesTakesItsReplay) {
    table.TopScores = {{2, 500}, {1, 300}};
    ReplayShelf::Keep(Bytes(1), 500, 2, table);
    ReplayShelf::Keep(Bytes(2), 300, 1, table);
    EXPECT_EQ(Names(), (std::vector<std::string>{"300-1-00000002.zrp", "500-2-00000001.zrp"}));
    struct stat status {};
    ASSERT_EQ(::stat((fs::path(ReplayShelf::Folder()) / "500-2-00000001.zrp").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::path(*ReplayShelf::FileOf(table, 1)).filename(), "300-1-00000002.zrp");
    EXPECT_FALSE(ReplayShelf::FileOf(table, 2).has_value()) << "no such row";

    // The 300 row drops out of the table (another game's save merged it away, say).
    table.TopScores = {{3, 900}, {2, 500}};
    std::ofstream(fs::path(ReplayShelf::Folder()) / "notes.txt") << "not a replay";
    ReplayShelf::Keep(Bytes(3), 900, 3, table);
    EXPECT_EQ(Names(), (std::vector<std::string>{"500-2-00000001.zrp", "900-3-00000003.zrp", "notes.txt"}));
    EXPECT_FALSE(ReplayShelf::FileOf(table, 1) == ReplayShelf::FileOf(table, 0));
}

TEST_F(Shelf, EqualRowsKeepAsManyReplaysAndTheNewestStay) {
    table.TopScores = {{2, 500}};
    ReplayShelf::Keep(Bytes(1), 500, 2, table);
    table.TopScores = {{2, 500}, {2, 500}};
    ReplayShelf::Keep(Bytes(2), 500, 2, table);
    ASSERT_EQ(Names().size(), 2u);
    EXPECT_NE(ReplayShelf::FileOf(table, 0), ReplayShelf::FileOf(table, 1));

    // One of the two equal rows leaves: the older replay goes.
    fs::last_write_time(fs::path(ReplayShelf::Folder()) / "500-2-00000001.zrp",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    table.TopScores = {{2, 500}};
    ReplayShelf::Tidy(table);
    EXPECT_EQ(Names(), (std::vector<std::string>{"500-2-00000002.zrp"}));
}

TEST_F(Shelf, AnUnwritableDataDirectoryKeepsNothingAndStopsNothing) {
    if (::geteuid() == 0) {
        // Root writes anywhere: a file where the folder should be stands in for the fault.
        std::ofstream(fs::path(ReplayShelf::Folder())) << "in the way";
    } else {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    table.TopScores = {{2, 500}};
    EXPECT_NO_THROW(ReplayShelf::Keep(Bytes(1), 500, 2, table));
    EXPECT_FALSE(ReplayShelf::FileOf(table, 0).has_value());
    fs::permissions(dir, fs::perms::owner_all);
}
