// The store behind the world table, on every store the server can use: runs are kept once,
// a name stays with the device that took it, boards rank each name's best run (ties: the
// earlier first) exactly, also when several servers write at once, and the schema survives a
// reopen and an upgrade with its data. PostgreSQL is a real server the test starts itself.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "TestPostgres.h"
#include "server/PlayerName.h"
#include "server/RunStoreFactory.h"
#include "server/SqliteRunStore.h"
#include "server/StoreError.h"

namespace {

namespace fs = std::filesystem;

// A store of one kind in a fresh place; Reopen opens the same data anew. execute runs SQL on
// the data without a store, and firstSchema is the schema the first server shipped.
struct StoreKind {
    const char* name;
    // An empty address means the store is not available; SetUp turns that into a failure, not a
    // skip.
    std::function<std::string()> freshAddress;
    std::function<void(const std::string& address, const std::string& sql)> execute;
    const char* firstSchema;
};

// GoogleTest finds this by argument-dependent lookup and shows the kind's name in its messages
// instead of the bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

std::string FreshSqliteFile() {
    // The counter separates the files of one process and the process id separates test processes
    // running side by side. An old process may have had the same id, so a file left under this
    // name is removed below.
    static int count = 0;
    const fs::path dir = fs::temp_directory_path() / ("zandoro-store-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / ("table" + std::to_string(++count) + ".sqlite");
    fs::remove(file);
    return file.string();
}

// sqlite3_exec runs all the statements in the string in turn and stops at the first error. A
// failed ASSERT returns from this function only, so the calling test goes on.
void ExecuteSqlite(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int status = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(status, SQLITE_OK) << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// PQexec takes several statements in one string and returns the result of the last one run, so an
// error anywhere shows in the single status check. The SQL must end in a command without rows: a
// SELECT would give PGRES_TUPLES_OK and fail here.
void ExecutePostgres(const std::string& address, const std::string& sql) {
    PGconn* db = PQconnectdb(address.c_str());
    ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
    PGresult* result = PQexec(db, sql.c_str());
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQresultErrorMessage(result) << " in " << sql;
    PQclear(result);
    PQfinish(db);
}

// The tables as the first server made them (schema version 1).
constexpr const char* FirstSqliteSchema =
    "CREATE TABLE runs (submission_id TEXT PRIMARY KEY, name TEXT NOT NULL, name_key TEXT NOT NULL,"
    " device_key TEXT NOT NULL, score INTEGER NOT NULL, level INTEGER NOT NULL, walls INTEGER NOT NULL,"
    " seconds REAL NOT NULL, day INTEGER NOT NULL, rules_version INTEGER NOT NULL, received_ms INTEGER NOT"
    " NULL, clocked INTEGER NOT NULL, replay BLOB NOT NULL);"
    "CREATE TABLE names (name_key TEXT PRIMARY KEY, device_key TEXT NOT NULL);"
    "CREATE TABLE best (board INTEGER NOT NULL, name_key TEXT NOT NULL, name TEXT NOT NULL, score INTEGER"
    " NOT NULL, level INTEGER NOT NULL, seconds REAL NOT NULL, received_ms INTEGER NOT NULL, submission_id"
    " TEXT NOT NULL, PRIMARY KEY (board, name_key));"
    "CREATE INDEX best_rank ON best (board, score DESC, received_ms, submission_id);"
    "CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_ms INTEGER NOT NULL);";
// The upgrade test inserts into best without naming columns, so both schemas must keep the same
// column order there. COLLATE "C" orders ids by their bytes, as std::string does in Ranked,
// whatever the locale of the database.
constexpr const char* FirstPostgresSchema =
    "CREATE TABLE runs (submission_id TEXT PRIMARY KEY, name TEXT NOT NULL, name_key TEXT NOT NULL,"
    " device_key TEXT NOT NULL, score INTEGER NOT NULL, level INTEGER NOT NULL, walls INTEGER NOT NULL,"
    " seconds DOUBLE PRECISION NOT NULL, day INTEGER NOT NULL, rules_version BIGINT NOT NULL, received_ms"
    " BIGINT NOT NULL, clocked BOOLEAN NOT NULL, replay BYTEA NOT NULL);"
    "CREATE TABLE names (name_key TEXT PRIMARY KEY, device_key TEXT NOT NULL);"
    "CREATE TABLE best (board INTEGER NOT NULL, name_key TEXT NOT NULL, name TEXT NOT NULL, score INTEGER"
    " NOT NULL, level INTEGER NOT NULL, seconds DOUBLE PRECISION NOT NULL, received_ms BIGINT NOT NULL,"
    " submission_id TEXT NOT NULL, PRIMARY KEY (board, name_key));"
    "CREATE INDEX best_rank ON best (board, score DESC, received_ms, submission_id COLLATE \"C\");"
    "CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_ms BIGINT NOT NULL);";

StoredRun ARun(const std::string& id, const std::string& name, int score, std::int64_t at,
               std::uint32_t day = 0, const std::string& device = "device-a") {
    // NameKey is worked out from the name, so look-alike spellings meet on one key. Level is an
    // integer division: a score of 900 gives 0, 2500 gives 2. RulesVersion has its top bit set, so
    // it does not fit a signed 64-bit column as a positive number. Ticket is left at its default.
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
    // The fatal failure returns before a store is opened, and GoogleTest does not run the body of
    // a test whose SetUp failed fatally, so no test body meets an empty Store_.
    void SetUp() override {
        Address_ = GetParam().freshAddress();
        if (Address_.empty())
            GTEST_FAIL() << GetParam().name << " is not running: " << TestPostgres::Instance().Error();
        Store_ = OpenRunStore(Address_);
    }
    void Reopen() {
        // Destroys the old store before the new one opens. Assigning alone would open the second
        // while the first still held the database.
        Store_.reset();
        Store_ = OpenRunStore(Address_);
    }
    std::vector<std::string> TopNames(std::uint32_t board, int limit) {
        std::vector<std::string> names;
        for (const TableRow& row : Store_->Top(board, limit)) names.push_back(row.Name);
        return names;
    }

    // Kept after opening so that Reopen and the test with several servers can open more stores on
    // the same data.
    std::string Address_;
    std::unique_ptr<RunStore> Store_;
};

}  // namespace

TEST_P(RunStoreTest, ASubmissionIsKeptOnceAndANameStaysWithItsDevice) {
    EXPECT_EQ(Store_->Add(ARun("id-1", "Zoe", 500, 1)), RunStore::Outcome::Stored);
    // Same id but a better score: the id decides, and neither the run nor its board row may
    // change.
    EXPECT_EQ(Store_->Add(ARun("id-1", "Zoe", 900, 2)), RunStore::Outcome::AlreadyStored);
    EXPECT_EQ(Store_->Top(0, 10).at(0).Score, 500) << "a second post of an id changes nothing";
    // Z0E with a zero has the key of Zoe, which device-a took with id-1, so device-b is refused
    // although its score would lead.
    EXPECT_EQ(Store_->Add(ARun("id-2", "Z0E", 800, 3, 0, "device-b")), RunStore::Outcome::NameTaken);
    EXPECT_FALSE(Store_->Has("id-2"));
    EXPECT_EQ(Store_->OwnerOf(PlayerName::Key("zoe")), "device-a");
    EXPECT_EQ(Store_->OwnerOf(PlayerName::Key("Ann")), std::nullopt);
    // The owner may go on using the name under a new id; only another device is kept out.
    EXPECT_EQ(Store_->Add(ARun("id-3", "Zoe", 800, 4)), RunStore::Outcome::Stored);
    EXPECT_TRUE(Store_->Has("id-3"));
}

TEST_P(RunStoreTest, ARunTicketIsSpentOnOneRunOnly) {
    const auto withTicket = [](StoredRun run, const std::string& ticket) {
        run.Ticket = ticket;
        return run;
    };
    EXPECT_EQ(Store_->Add(withTicket(ARun("id-1", "Zoe", 500, 1), "ticket-a")), RunStore::Outcome::Stored);
    EXPECT_EQ(Store_->Add(withTicket(ARun("id-1", "Zoe", 500, 1), "ticket-a")),
              RunStore::Outcome::AlreadyStored)
        << "the same submission again is not a second use";
    // Id, name and device are all new here, which leaves the ticket as the one thing that can
    // refuse the run.
    EXPECT_EQ(Store_->Add(withTicket(ARun("id-2", "Ann", 900, 2, 0, "device-b"), "ticket-a")),
              RunStore::Outcome::TicketUsed);
    EXPECT_FALSE(Store_->Has("id-2"));
    // A store that claims the name before it checks the ticket has to undo the claim. The id-3 run
    // below needs Ann to be still free for device-b.
    EXPECT_EQ(Store_->OwnerOf(PlayerName::Key("Ann")), std::nullopt) << "a refused run claims no name";
    EXPECT_EQ(TopNames(0, 10), std::vector<std::string>{"Zoe"});
    // Runs without a ticket share none.
    EXPECT_EQ(Store_->Add(ARun("id-3", "Ann", 900, 3, 0, "device-b")), RunStore::Outcome::Stored);
    EXPECT_EQ(Store_->Add(ARun("id-4", "Ann", 950, 4, 0, "device-b")), RunStore::Outcome::Stored);
    // Shows that spent tickets are kept in the database and not just in the memory of one store.
    Reopen();
    EXPECT_EQ(Store_->Add(withTicket(ARun("id-5", "Zoe", 990, 5), "ticket-a")), RunStore::Outcome::TicketUsed)
        << "a reopened store still knows the spent ticket";
}

TEST_P(RunStoreTest, BoardsRankEachNamesBestRunEarlierFirstOnATie) {
    Store_->Add(ARun("a1", "Ann", 300, 10));
    Store_->Add(ARun("b1", "Bob", 700, 11));
    Store_->Add(ARun("c1", "Cat", 700, 5));   // ties Bob, stored earlier
    Store_->Add(ARun("a2", "Ann", 900, 12));  // Ann's better run replaces her row
    Store_->Add(ARun("a3", "Ann", 100, 13));  // a worse one does not
    Store_->Add(ARun("d1", "Dan", 900, 14));  // ties Ann's best, later
    // The bests are Ann 900 at 12, Dan 900 at 14, Cat 700 at 5 and Bob 700 at 11. The received
    // time breaks a tie, not the order of the calls, so Cat stands before Bob though Bob was added
    // first.
    EXPECT_EQ(TopNames(0, 10), (std::vector<std::string>{"Ann", "Dan", "Cat", "Bob"}));
    EXPECT_EQ(TopNames(0, 2), (std::vector<std::string>{"Ann", "Dan"}));
    const auto ann = Store_->RowOf(0, PlayerName::Key("ann"));
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->Rank, 1);
    EXPECT_EQ(ann->Score, 900);
    // The id shows that the row as a whole moved to the better run, not just its score.
    EXPECT_EQ(ann->SubmissionId, "a2");
    EXPECT_EQ(Store_->RowOf(0, PlayerName::Key("Bob"))->Rank, 4);
    EXPECT_EQ(Store_->RowOf(0, PlayerName::Key("Eve")), std::nullopt);
    // All the runs above have day 0, so a daily board stays empty.
    EXPECT_TRUE(Store_->Top(20261225, 10).empty());
}

TEST_P(RunStoreTest, ADailyRunCountsOnItsDayAndOnAllTime) {
    Store_->Add(ARun("x1", "Ann", 400, 1, 20261225));
    Store_->Add(ARun("x2", "Bob", 600, 2, 20261224));
    // Day 0 puts this run on the all-time board alone, while the two above count on two boards
    // each.
    Store_->Add(ARun("x3", "Cat", 500, 3));
    EXPECT_EQ(TopNames(20261225, 10), std::vector<std::string>{"Ann"});
    EXPECT_EQ(TopNames(20261224, 10), std::vector<std::string>{"Bob"});
    EXPECT_EQ(TopNames(0, 10), (std::vector<std::string>{"Bob", "Cat", "Ann"}));
}

TEST_P(RunStoreTest, RowsAroundANameCarryTheirRanks) {
    for (int i = 0; i < 9; ++i)
        Store_->Add(ARun("r" + std::to_string(i), "Player" + std::to_string(i), 1000 - i * 100, i));
    // Scores fall from 1000 to 200, so Player4 has rank 5. Two rows on either side give ranks 3 to
    // 7, which are Player2 to Player6; hence the offsets 3 and 2 in the loop.
    const std::vector<TableRow> rows = Store_->Around(0, PlayerName::Key("Player4"), 2);
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Rank, static_cast<std::int64_t>(i) + 3);
        EXPECT_EQ(rows[i].Name, "Player" + std::to_string(i + 2));
    }
    const std::vector<TableRow> top = Store_->Around(0, PlayerName::Key("Player0"), 3);
    // The first row and the three below it. The window is cut at the top and not filled up with
    // more rows from below.
    ASSERT_EQ(top.size(), 4u) << "nothing above the first";
    EXPECT_EQ(top.front().Rank, 1);
    EXPECT_TRUE(Store_->Around(0, PlayerName::Key("Nobody"), 3).empty());
}

TEST_P(RunStoreTest, AReopenedStoreKeepsItsRunsAndItsSchema) {
    // Compared with itself after the reopen, so a new migration needs no change here; the upgrade
    // test is the one that names the number.
    const int version = Store_->SchemaVersion();
    EXPECT_GE(version, 1);
    Store_->Add(ARun("k1", "Ann", 400, 1));
    Reopen();
    EXPECT_EQ(Store_->SchemaVersion(), version);
    EXPECT_TRUE(Store_->Has("k1"));
    EXPECT_EQ(Store_->Add(ARun("k1", "Ann", 400, 1)), RunStore::Outcome::AlreadyStored);
}

// A board's rows in rank order, worked out the slow way: each name's best run (an equal
// score later does not replace it), higher score first, then the earlier stored, then the id.
std::vector<StoredRun> Ranked(const std::vector<StoredRun>& added, std::uint32_t board) {
    std::map<std::string, StoredRun> best;
    for (const StoredRun& run : added) {
        // Board 0 takes runs of any day, daily ones included; another board takes just its own
        // day.
        if (board != 0 && run.Day != board) continue;
        // emplace leaves an existing entry alone and reports it through fresh. The strict
        // comparison then keeps the first of two equal scores in the order of added, not by
        // ReceivedMs, so callers must pass the runs in the order the store got them.
        const auto [it, fresh] = best.emplace(run.NameKey, run);
        if (!fresh && run.Score > it->second.Score) it->second = run;
    }
    std::vector<StoredRun> rows;
    for (const auto& [key, run] : best) rows.push_back(run);
    std::sort(rows.begin(), rows.end(), [](const StoredRun& a, const StoredRun& b) {
        // Swapping a and b for the score alone sorts it downwards while time and id sort upwards.
        // For a with 900 at 14 and b with 700 at 5, (700, 14) is less than (900, 5), so a comes
        // first.
        return std::tie(b.Score, a.ReceivedMs, a.SubmissionId) <
               std::tie(a.Score, b.ReceivedMs, b.SubmissionId);
    });
    return rows;
}

// Every name's rank, the top and the rows around each name, against the slow way.
void ExpectRanks(RunStore& store, const std::vector<StoredRun>& added, std::uint32_t board) {
    const std::vector<StoredRun> ranked = Ranked(added, board);
    const std::vector<TableRow> top = store.Top(board, 100);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(top.size(), std::min<std::size_t>(ranked.size(), 100));
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const std::int64_t rank = static_cast<std::int64_t>(i) + 1;
        if (i < top.size()) {
            EXPECT_EQ(top[i].SubmissionId, ranked[i].SubmissionId) << "top row " << rank;
        }
        // Asked for each ranked name, so ranks beyond the 100 rows of the top are checked too.
        const auto row = store.RowOf(board, ranked[i].NameKey);
        ASSERT_TRUE(row) << ranked[i].Name;
        EXPECT_EQ(row->Rank, rank) << ranked[i].Name << " scoring " << ranked[i].Score;
        EXPECT_EQ(row->SubmissionId, ranked[i].SubmissionId) << ranked[i].Name;
        if (i % 7 != 0) continue;  // the rows around a few names
        const std::vector<TableRow> around = store.Around(board, ranked[i].NameKey, 2);
        // The window is [from, to) around i, cut at both ends: with 40 names, i = 0 gives 0 to 3
        // and i = 7 gives 5 to 10. The test for i >= 2 is needed because i is unsigned and i - 2
        // would wrap to a huge index.
        const std::size_t from = i >= 2 ? i - 2 : 0, to = std::min(ranked.size(), i + 3);
        ASSERT_EQ(around.size(), to - from) << "around " << ranked[i].Name;
        for (std::size_t k = from; k < to; ++k) {
            EXPECT_EQ(around[k - from].Rank, static_cast<std::int64_t>(k) + 1);
            EXPECT_EQ(around[k - from].SubmissionId, ranked[k].SubmissionId);
        }
    }
}

// Scores on both sides of where the counts' widths meet, many ties, and equal times.
std::vector<StoredRun> MixedRuns(int count, std::uint32_t seed) {
    // Pairs on both sides of 2^8, 2^16 and 2^24, the largest 32-bit score, and negative ones.
    // Ranking by the raw unsigned bits would put -1 above 2147483647; the right order puts it just
    // below 0.
    const std::int32_t edges[] = {0,     1,        255,      256,        257, 65535,
                                  65536, 16777215, 16777216, 2147483647, -1,  -256};
    // The standard fixes the sequence of mt19937 for a seed, so a failure repeats on any platform.
    // The plain remainders keep it so, as the standard distributions may differ between libraries.
    std::mt19937 random(seed);
    std::vector<StoredRun> runs;
    for (int i = 0; i < count; ++i) {
        // A quarter of the picks take an edge score, a quarter one of 0, 100, 200, 300 or 400 to
        // force ties, and the rest spread up to 299999.
        const int pick = static_cast<int>(random() % 4);
        const std::int32_t score = pick == 0   ? edges[random() % std::size(edges)]
                                   : pick == 1 ? static_cast<std::int32_t>(random() % 5) * 100
                                               : static_cast<std::int32_t>(random() % 300000);
        // With 40 names, 240 runs give about six to a name, so bests are replaced again and again.
        const std::string name = "Player" + std::to_string(random() % 40);
        const std::uint32_t day = random() % 3 == 0 ? 20261225 : 0;
        // Times from 0 to 49 repeat often, which leaves some ties to the id, and they do not
        // follow the order in which the runs are added.
        runs.push_back(
            ARun("mixed-" + std::to_string(i), name, score, static_cast<std::int64_t>(random() % 50), day));
    }
    return runs;
}

TEST_P(RunStoreTest, RanksStayExactAsBestRunsChange) {
    const std::vector<StoredRun> runs = MixedRuns(240, 3);
    std::vector<StoredRun> added;
    for (const StoredRun& run : runs) {
        // Ids differ, the device is the same throughout and no run has a ticket, so nothing may be
        // refused; a refusal would also put added out of step with the store.
        ASSERT_EQ(Store_->Add(run), RunStore::Outcome::Stored);
        added.push_back(run);
        if (added.size() == 60) ExpectRanks(*Store_, added, 0);  // part way, before most names improve
    }
    ExpectRanks(*Store_, added, 0);
    ExpectRanks(*Store_, added, 20261225);
}

TEST_P(RunStoreTest, ServersWritingOneDatabaseAtOnceKeepRanksExact) {
    constexpr int Servers = 8, RunsEach = 25;
    std::vector<std::unique_ptr<RunStore>> stores;
    // One store for each simulated server, all on the data that Store_ has open too, so they meet
    // in the database and not in a shared object.
    for (int i = 0; i < Servers; ++i) stores.push_back(OpenRunStore(Address_));
    // Distinct scores, so the best of each name does not hang on which server wrote first.
    std::vector<std::vector<StoredRun>> runs(Servers);
    std::vector<StoredRun> all;
    for (int s = 0; s < Servers; ++s)
        for (int r = 0; r < RunsEach; ++r) {
            // n runs from 0 to 199 and gives the id, one of three names that all servers fight
            // over, and the score. For s = 1 and r = 1, n is 26: 26 * 7919 = 205894, the remainder
            // 894 gives 8940, and adding s makes 8941. 7919 shares no factor with 1000, so the
            // remainders differ for all 200 runs.
            const int n = s * RunsEach + r;
            runs[s].push_back(ARun("race-" + std::to_string(n), "Racer" + std::to_string(n % 3),
                                   (n * 7919) % 1000 * 10 + s, n, n % 2 ? 20261225 : 0));
            all.push_back(runs[s].back());
        }
    std::vector<std::thread> writers;
    // s is captured by value because the loop goes on changing it. The vectors are taken by
    // reference and must not grow while the threads run.
    for (int s = 0; s < Servers; ++s)
        writers.emplace_back([&, s] {
            for (const StoredRun& run : runs[s])
                EXPECT_EQ(stores[s]->Add(run), RunStore::Outcome::Stored) << run.SubmissionId;
        });
    for (std::thread& writer : writers) writer.join();
    // Names on scores all along the range show any count the race got wrong, above or below the bests.
    for (int score = 5; score < 10000; score += 97) {
        // Time 1000 is later than any raced run, so a probe that ties a racer ranks below it. The
        // 104 probes and three racers make 107 rows, so the lowest ranks are checked by RowOf and
        // Around, beyond the top 100.
        all.push_back(ARun("probe-" + std::to_string(score), "Probe" + std::to_string(score), score, 1000));
        ASSERT_EQ(Store_->Add(all.back()), RunStore::Outcome::Stored);
    }
    ExpectRanks(*Store_, all, 0);
    ExpectRanks(*Store_, all, 20261225);
}

TEST_P(RunStoreTest, ADatabaseOfTheFirstSchemaIsUpgradedWithItsRanks) {
    // The first server's tables with runs in them, as a database made before the counts.
    const std::string address = GetParam().freshAddress();
    // The store from SetUp has already made its tables in its own place. This test needs a second
    // place that no store has opened, so that the old tables can be made there first.
    Store_.reset();
    const std::vector<StoredRun> runs = MixedRuns(120, 5);
    std::string sql = GetParam().firstSchema;
    // Records version 1 as applied, so the store can tell which schema it finds.
    sql += "INSERT INTO schema_migrations VALUES (1, 0);";
    // Ranked gives one row for each name, as the primary key of best demands. Only best is filled;
    // runs and names stay empty. Level 1 and 12.5 seconds are fixed because ExpectRanks does not
    // compare them.
    for (const StoredRun& run : Ranked(runs, 0))
        sql += "INSERT INTO best VALUES (0, '" + run.NameKey + "', '" + run.Name + "', " +
               std::to_string(run.Score) + ", 1, 12.5, " + std::to_string(run.ReceivedMs) + ", '" +
               run.SubmissionId + "');";
    // A daily run has a row of its own on each board it counts on, so the best of the day is
    // inserted beside the all-time best.
    for (const StoredRun& run : Ranked(runs, 20261225))
        sql += "INSERT INTO best VALUES (20261225, '" + run.NameKey + "', '" + run.Name + "', " +
               std::to_string(run.Score) + ", 1, 12.5, " + std::to_string(run.ReceivedMs) + ", '" +
               run.SubmissionId + "');";
    GetParam().execute(address, sql);

    Store_ = OpenRunStore(address);
    // The newest schema version; a further migration has to raise this number.
    EXPECT_EQ(Store_->SchemaVersion(), 3);
    ExpectRanks(*Store_, runs, 0);
    ExpectRanks(*Store_, runs, 20261225);
    // And the counts it made keep up with what comes after.
    std::vector<StoredRun> all = runs;
    for (StoredRun run : MixedRuns(60, 6)) {
        // MixedRuns numbers its ids from mixed-0 for any seed, so without the prefix new runs
        // would share ids with upgraded rows.
        run.SubmissionId = "after-" + run.SubmissionId;
        // Moves the times from 0-49 to 100-149, after all the upgraded rows, so an old row wins a
        // tie against a new one.
        run.ReceivedMs += 100;
        ASSERT_EQ(Store_->Add(run), RunStore::Outcome::Stored);
        all.push_back(run);
    }
    ExpectRanks(*Store_, all, 0);
    ExpectRanks(*Store_, all, 20261225);
}

// The address functions are called in SetUp and not while the parameters are built, so
// TestPostgres is first asked when a test of that kind runs. The last function ends each test's
// name with sqlite or postgresql.
INSTANTIATE_TEST_SUITE_P(
    Stores, RunStoreTest,
    ::testing::Values(StoreKind{"sqlite", FreshSqliteFile, ExecuteSqlite, FirstSqliteSchema},
                      StoreKind{"postgresql", [] { return TestPostgres::Instance().NewDatabase(); },
                                ExecutePostgres, FirstPostgresSchema}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteRunStore, RefusesADatabaseANewerServerMigratedAndAPlaceItCannotOpen) {
    const std::string file = FreshSqliteFile();
    { SqliteRunStore store(file); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The store above made this table and is closed again; the extra row makes its database look
    // like the work of a later server.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO schema_migrations VALUES (99, 0)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    try {
        // Caught by hand because the message is checked as well: it must name the version found.
        // ADD_FAILURE is reached only if the constructor returns.
        SqliteRunStore store(file);
        ADD_FAILURE() << "opened a database of schema version 99";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("schema version 99"), std::string::npos) << e.what();
    }
    // SQLite can create a missing file but not the directories above it, so opening fails.
    EXPECT_THROW(SqliteRunStore("/nonexistent-dir/x/table.sqlite"), StoreError);
}
