// The store behind the world table, on every store the server can use: runs are kept once,
// a name stays with the device that took it, boards rank each name's best run (ties: the
// earlier first), and the schema survives a reopen with its data. PostgreSQL is a real server
// the test starts itself.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "TestPostgres.h"
#include "server/PlayerName.h"
#include "server/RunStoreFactory.h"
#include "server/SqliteRunStore.h"
#include "server/StoreError.h"

namespace {

namespace fs = std::filesystem;

// A store of one kind in a fresh place; Reopen opens the same data anew.
struct StoreKind {
    const char* name;
    std::function<std::string()> freshAddress;
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

std::string FreshSqliteFile() {
    static int count = 0;
    const fs::path dir = fs::temp_directory_path() / ("zandoro-store-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / ("table" + std::to_string(++count) + ".sqlite");
    fs::remove(file);
    return file.string();
}

StoredRun ARun(const std::string& id, const std::string& name, int score, std::int64_t at,
               std::uint32_t day = 0, const std::string& device = "device-a") {
    return {.SubmissionId = id,
            .Name = name,
            .NameKey = PlayerName::Key(name),
            .DeviceKey = device,
            .Score = score,
            .Level = score / 1000,
            .Walls = 3,
            .Seconds = 12.5,
            .Day = day,
            .RulesVersion = 0xfedcba9876543210ull,
            .ReceivedMs = at,
            .Replay = {1, 2, 3}};
}

class RunStoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        address_ = GetParam().freshAddress();
        if (address_.empty())
            GTEST_FAIL() << GetParam().name << " is not running: " << TestPostgres::Instance().Error();
        store_ = OpenRunStore(address_);
    }
    void Reopen() {
        store_.reset();
        store_ = OpenRunStore(address_);
    }
    std::vector<std::string> TopNames(std::uint32_t board, int limit) {
        std::vector<std::string> names;
        for (const TableRow& row : store_->Top(board, limit)) names.push_back(row.Name);
        return names;
    }

    std::string address_;
    std::unique_ptr<RunStore> store_;
};

}  // namespace

TEST_P(RunStoreTest, ASubmissionIsKeptOnceAndANameStaysWithItsDevice) {
    EXPECT_EQ(store_->Add(ARun("id-1", "Zoe", 500, 1)), RunStore::Outcome::Stored);
    EXPECT_EQ(store_->Add(ARun("id-1", "Zoe", 900, 2)), RunStore::Outcome::AlreadyStored);
    EXPECT_EQ(store_->Top(0, 10).at(0).Score, 500) << "a second post of an id changes nothing";
    EXPECT_EQ(store_->Add(ARun("id-2", "Z0E", 800, 3, 0, "device-b")), RunStore::Outcome::NameTaken);
    EXPECT_FALSE(store_->Has("id-2"));
    EXPECT_EQ(store_->OwnerOf(PlayerName::Key("zoe")), "device-a");
    EXPECT_EQ(store_->OwnerOf(PlayerName::Key("Ann")), std::nullopt);
    EXPECT_EQ(store_->Add(ARun("id-3", "Zoe", 800, 4)), RunStore::Outcome::Stored);
    EXPECT_TRUE(store_->Has("id-3"));
}

TEST_P(RunStoreTest, BoardsRankEachNamesBestRunEarlierFirstOnATie) {
    store_->Add(ARun("a1", "Ann", 300, 10));
    store_->Add(ARun("b1", "Bob", 700, 11));
    store_->Add(ARun("c1", "Cat", 700, 5));   // ties Bob, stored earlier
    store_->Add(ARun("a2", "Ann", 900, 12));  // Ann's better run replaces her row
    store_->Add(ARun("a3", "Ann", 100, 13));  // a worse one does not
    store_->Add(ARun("d1", "Dan", 900, 14));  // ties Ann's best, later
    EXPECT_EQ(TopNames(0, 10), (std::vector<std::string>{"Ann", "Dan", "Cat", "Bob"}));
    EXPECT_EQ(TopNames(0, 2), (std::vector<std::string>{"Ann", "Dan"}));
    const auto ann = store_->RowOf(0, PlayerName::Key("ann"));
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->Rank, 1);
    EXPECT_EQ(ann->Score, 900);
    EXPECT_EQ(ann->SubmissionId, "a2");
    EXPECT_EQ(store_->RowOf(0, PlayerName::Key("Bob"))->Rank, 4);
    EXPECT_EQ(store_->RowOf(0, PlayerName::Key("Eve")), std::nullopt);
    EXPECT_TRUE(store_->Top(20261225, 10).empty());
}

TEST_P(RunStoreTest, ADailyRunCountsOnItsDayAndOnAllTime) {
    store_->Add(ARun("x1", "Ann", 400, 1, 20261225));
    store_->Add(ARun("x2", "Bob", 600, 2, 20261224));
    store_->Add(ARun("x3", "Cat", 500, 3));
    EXPECT_EQ(TopNames(20261225, 10), std::vector<std::string>{"Ann"});
    EXPECT_EQ(TopNames(20261224, 10), std::vector<std::string>{"Bob"});
    EXPECT_EQ(TopNames(0, 10), (std::vector<std::string>{"Bob", "Cat", "Ann"}));
}

TEST_P(RunStoreTest, RowsAroundANameCarryTheirRanks) {
    for (int i = 0; i < 9; ++i)
        store_->Add(ARun("r" + std::to_string(i), "Player" + std::to_string(i), 1000 - i * 100, i));
    const std::vector<TableRow> rows = store_->Around(0, PlayerName::Key("Player4"), 2);
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Rank, static_cast<std::int64_t>(i) + 3);
        EXPECT_EQ(rows[i].Name, "Player" + std::to_string(i + 2));
    }
    const std::vector<TableRow> top = store_->Around(0, PlayerName::Key("Player0"), 3);
    ASSERT_EQ(top.size(), 4u) << "nothing above the first";
    EXPECT_EQ(top.front().Rank, 1);
    EXPECT_TRUE(store_->Around(0, PlayerName::Key("Nobody"), 3).empty());
}

TEST_P(RunStoreTest, AReopenedStoreKeepsItsRunsAndItsSchema) {
    const int version = store_->SchemaVersion();
    EXPECT_GE(version, 1);
    store_->Add(ARun("k1", "Ann", 400, 1));
    Reopen();
    EXPECT_EQ(store_->SchemaVersion(), version);
    EXPECT_TRUE(store_->Has("k1"));
    EXPECT_EQ(store_->Add(ARun("k1", "Ann", 400, 1)), RunStore::Outcome::AlreadyStored);
}

INSTANTIATE_TEST_SUITE_P(Stores, RunStoreTest,
                         ::testing::Values(StoreKind{"sqlite", FreshSqliteFile},
                                           StoreKind{"postgresql",
                                                     [] { return TestPostgres::Instance().NewDatabase(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteRunStore, RefusesADatabaseANewerServerMigratedAndAPlaceItCannotOpen) {
    const std::string file = FreshSqliteFile();
    { SqliteRunStore store(file); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO schema_migrations VALUES (99, 0)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    try {
        SqliteRunStore store(file);
        ADD_FAILURE() << "opened a database of schema version 99";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("schema version 99"), std::string::npos) << e.what();
    }
    EXPECT_THROW(SqliteRunStore("/nonexistent-dir/x/table.sqlite"), StoreError);
}
