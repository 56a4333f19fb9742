// The world table: how many runs one core verifies and stores, how fast the tables answer with
// a million names on them, and many clients submitting at once.
//
//   BM_Verify / BM_VerifyAndStore / BM_SubmitOverHttp  a 97 s run the casual bot played at 60 Hz:
//                      checked headless (RunVerifier); checked and stored in SQLite with full
//                      syncs; and posted to the server over loopback by one client (JSON,
//                      base64, signature, store and rank as well), one at a time:
//                      runs_per_s, and the same scaled to 60 s runs (runs_60s_per_s).
//   BM_Top100 / BM_Rank / BM_Around  1,000,000 names on the all-time board (scores spread
//                      over 200,000 values) and 1,000,000 on a day's board (1,000 values, so
//                      about 1,000 ties a score), on SQLite (/0) and PostgreSQL (/1): the top
//                      100, a random name's row with its rank, and its row with two above and
//                      below (GET /api/rank); p50 and p99 in ms. The boards are written
//                      straight in as the first schema had them, and the upgrade to the score
//                      counts is timed (upgrade_s); disk_mb is the database's size.
//   BM_StoreWrites     8 threads storing 2,000 checked runs (half of them daily) on SQLite (/0,
//                      full syncs) and PostgreSQL (/1, fsync off): runs_per_s.
//   BM_Load            32 clients posting 640 runs at once over loopback, every fourth id
//                      twice, to the server on SQLite: runs stored per second, acknowledged but
//                      lost, never acknowledged, and stored twice; the file's bytes per run.
//
// PostgreSQL is started in a temporary folder as the tests start it (fsync off: the figures
// are of reading, not of the disk).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <numeric>
#include <random>
#include <set>
#include <thread>

#include "TestPostgres.h"
#include "app/GameRunner.h"
#include "engine/runtime/Settings.h"
#include "replay/ReplayFile.h"
#include "server/Base64.h"
#include "server/DeviceSignature.h"
#include "server/RunStoreFactory.h"
#include "server/RunVerifier.h"
#include "server/SqliteRunStore.h"
#include "server/WorldTableServer.h"
#include "support/BotRun.h"
#include "support/TestDevice.h"

namespace {

namespace fs = std::filesystem;

constexpr int Names = 1'000'000;
constexpr std::uint32_t TiedBoard = 20261225;
constexpr int LoadClients = 32;
constexpr int LoadRunsEach = 20;
constexpr int WriteThreads = 8;
constexpr int WritesEach = 250;

fs::path BenchDir() {
    const fs::path dir = fs::temp_directory_path() / ("zandoro-server-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// The last finished run of `zandoro --headless --autoplay MODEL --seed SEED --frame-rate RATE --seconds S`.
Replay PlayedRun(const char* model, std::uint64_t seed, double frameRate, double seconds) {
    const BotRun run{.model = model,
                     .seed = seed,
                     .seconds = seconds,
                     .frameRate = frameRate,
                     .dataDir = (BenchDir() / "data").string()};
    return run.Play().lastRun.value_or(Replay{});
}

const Replay& Played() {
    // Its second run, 97 s of play (the third is still going at 195 s).
    static const Replay replay = PlayedRun("casual", 4, 60.0, 195.0);
    return replay;
}

double GameSeconds(const Replay& replay) {
    return std::accumulate(replay.Frames.begin(), replay.Frames.end(), 0.0);
}

void RunCounters(benchmark::State& state, double seconds) {
    const auto runs = static_cast<double>(state.iterations());
    state.counters["runs_per_s"] = benchmark::Counter(runs, benchmark::Counter::kIsRate);
    state.counters["run_seconds"] = seconds;
    state.counters["runs_60s_per_s"] = benchmark::Counter(runs * seconds / 60.0, benchmark::Counter::kIsRate);
}

// The server on an SQLite file of its own, serving 127.0.0.1 on a free port until it goes.
class LocalServer {
  public:
    explicit LocalServer(const std::string& name) {
        const fs::path file = BenchDir() / (name + ".sqlite");
        fs::remove(file);
        Store_ = std::make_unique<SqliteRunStore>(file.string());
        WorldTableServer::Options options;
        options.perAddress = {.perMinute = 1e6, .burst = 1e6};
        options.perDevice = {.perMinute = 1e6, .burst = 1e6};
        options.threads = LoadClients;
        Server_ = std::make_unique<WorldTableServer>(*Store_, options);
        Port_ = Server_->Bind("127.0.0.1", 0);
        Thread_ = std::thread([this] { Server_->Serve(); });
    }
    ~LocalServer() {
        Server_->Stop();
        Thread_.join();
    }
    int Port() const { return Port_; }
    RunStore& Store() { return *Store_; }

  private:
    std::unique_ptr<SqliteRunStore> Store_;
    std::unique_ptr<WorldTableServer> Server_;
    int Port_ = 0;
    std::thread Thread_;
};

void BM_Verify(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ReplayFile::Write(Played());
    RunVerifier verifier({});
    bool reproduced = true;
    for (auto _ : state) reproduced = verifier.Verify(bytes).reproduced && reproduced;
    RunCounters(state, GameSeconds(Played()));
    state.counters["replay_bytes"] = static_cast<double>(bytes.size());
    if (!reproduced) state.SkipWithError("a run did not reproduce");
}

void BM_VerifyAndStore(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ReplayFile::Write(Played());
    const fs::path file = BenchDir() / "verify.sqlite";
    fs::remove(file);
    SqliteRunStore store(file.string());
    RunVerifier verifier({});
    int n = 0;
    bool reproduced = true;
    for (auto _ : state) {
        const RunVerifier::Verdict verdict = verifier.Verify(bytes);
        reproduced = reproduced && verdict.reproduced;
        StoredRun run{.SubmissionId = "bench-" + std::to_string(++n),
                      .Name = "Bench",
                      .NameKey = "bench",
                      .DeviceKey = "k",
                      .Score = verdict.replay->Outcome.Score,
                      .ReceivedMs = n,
                      .Replay = bytes};
        store.Add(run);
    }
    RunCounters(state, GameSeconds(Played()));
    if (!reproduced) state.SkipWithError("a run did not reproduce");
}

void BM_SubmitOverHttp(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ReplayFile::Write(Played());
    LocalServer server("submit");
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(60, 0);
    const TestDevice device;
    int n = 0;
    bool stored = true;
    for (auto _ : state) {
        const auto answer = client.Post(
            "/api/runs", device.Submission("bench-run-" + std::to_string(++n), "Bench", bytes).dump(),
            "application/json");
        if (stored && !(answer && answer->status == 201))
            std::fprintf(stderr, "not stored: %d %s\n", answer ? answer->status : -1,
                         answer ? answer->body.c_str() : "");
        stored = stored && answer && answer->status == 201;
    }
    RunCounters(state, GameSeconds(Played()));
    if (!stored) state.SkipWithError("a run was not stored");
}

// Runs SQL on a store's data without the store.
void Execute(int kind, const std::string& address, const std::string& sql) {
    if (kind == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(address.c_str(), &db);
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            std::fprintf(stderr, "sqlite: %s\n", error);
        sqlite3_free(error);
        sqlite3_close(db);
        return;
    }
    PGconn* db = PQconnectdb(address.c_str());
    PGresult* result = PQexec(db, sql.c_str());
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        std::fprintf(stderr, "postgresql: %s\n", PQresultErrorMessage(result));
    PQclear(result);
    PQfinish(db);
}

// The all-time board with Names names on spread scores, a day's with Names on few scores.
std::string BoardRows(int kind) {
    const char* numbers =
        kind == 0 ? "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) " : "";
    const char* from = kind == 0 ? " FROM n;" : " FROM generate_series(0, 999999) AS n(i);";
    std::string sql;
    for (const auto& [board, scores] : {std::pair{"0", "199999"}, std::pair{"20261225", "1000"}})
        sql += std::string("INSERT INTO best ") + numbers + "SELECT " + board +
               ", 'n' || i, 'n' || i, (i * CAST(48271 AS BIGINT)) % " + scores + ", 1, 60.0, i, 'n' || i" +
               from;
    return sql;
}

// How many bytes the store's data takes on disk.
double DiskBytes(int kind, const std::string& address) {
    if (kind == 0) return static_cast<double>(fs::file_size(address));
    PGconn* db = PQconnectdb(address.c_str());
    PGresult* result = PQexec(db, "SELECT pg_database_size(current_database())");
    const double bytes =
        PQresultStatus(result) == PGRES_TUPLES_OK ? std::atof(PQgetvalue(result, 0, 0)) : 0.0;
    PQclear(result);
    PQfinish(db);
    return bytes;
}

// A store of one kind (0 SQLite, 1 PostgreSQL) holding both boards, made once.
RunStore* BigStore(int kind, double& upgradeSeconds, double& diskBytes) {
    static std::unique_ptr<RunStore> stores[2];
    static double upgrades[2], disk[2];
    upgradeSeconds = upgrades[kind];
    diskBytes = disk[kind];
    if (stores[kind]) return stores[kind].get();
    std::string address;
    if (kind == 0) {
        address = (BenchDir() / "big.sqlite").string();
        fs::remove(address);
    } else {
        address = TestPostgres::Instance().NewDatabase();
        if (address.empty()) {
            std::fprintf(stderr, "PostgreSQL: %s\n", TestPostgres::Instance().Error().c_str());
            return nullptr;
        }
    }
    OpenRunStore(address);
    // Back to the first schema, filled, so the upgrade to the counts is what makes them.
    Execute(kind, address, "DROP TABLE score_counts; DELETE FROM schema_migrations WHERE version = 2;");
    Execute(kind, address, BoardRows(kind));
    if (kind == 1) Execute(kind, address, "ANALYZE");  // what autovacuum does on a live database
    const auto start = std::chrono::steady_clock::now();
    stores[kind] = OpenRunStore(address);
    upgrades[kind] = upgradeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (kind == 1) Execute(kind, address, "ANALYZE");
    disk[kind] = diskBytes = DiskBytes(kind, address);
    return stores[kind].get();
}

template <typename Query>
void Timed(benchmark::State& state, Query query) {
    double upgrade = 0.0, disk = 0.0;
    RunStore* store = BigStore(static_cast<int>(state.range(0)), upgrade, disk);
    if (!store) return state.SkipWithError("no store");
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        query(*store);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["upgrade_s"] = upgrade;
    state.counters["disk_mb"] = disk / 1e6;
}

std::uint32_t Board(const benchmark::State& state) { return state.range(1) ? TiedBoard : 0; }

void BM_Top100(benchmark::State& state) {
    Timed(state, [&](RunStore& store) { benchmark::DoNotOptimize(store.Top(Board(state), 100)); });
}

void BM_Rank(benchmark::State& state) {
    std::mt19937 random(11);
    Timed(state, [&](RunStore& store) {
        benchmark::DoNotOptimize(store.RowOf(Board(state), "n" + std::to_string(random() % Names)));
    });
}

void BM_Around(benchmark::State& state) {
    std::mt19937 random(13);
    Timed(state, [&](RunStore& store) {
        benchmark::DoNotOptimize(store.Around(Board(state), "n" + std::to_string(random() % Names), 2));
    });
}

// Verified runs stored from several threads at once: on SQLite one store the threads share (as
// one server does), on PostgreSQL a store each (as several servers do). The names repeat, so
// some runs replace a best and some do not; each new best moves the board's shared counts.
void BM_StoreWrites(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> replay = ReplayFile::Write(Played());
    std::int64_t written = 0;
    for (auto _ : state) {
        const std::string address =
            kind == 0 ? (BenchDir() / "writes.sqlite").string() : TestPostgres::Instance().NewDatabase();
        if (address.empty()) return state.SkipWithError("no PostgreSQL");
        if (kind == 0) fs::remove(address);
        std::vector<std::unique_ptr<RunStore>> stores;
        for (int i = 0; i < (kind == 0 ? 1 : WriteThreads); ++i) stores.push_back(OpenRunStore(address));
        std::vector<std::thread> writers;
        for (int t = 0; t < WriteThreads; ++t)
            writers.emplace_back([&, t] {
                RunStore& store = *stores[kind == 0 ? 0 : t];
                std::mt19937 random(static_cast<std::uint32_t>(t));
                for (int i = 0; i < WritesEach; ++i) {
                    const std::string name = "w" + std::to_string(t) + "n" + std::to_string(random() % 200);
                    store.Add({.SubmissionId = "write-" + std::to_string(t) + "-" + std::to_string(i),
                               .Name = name,
                               .NameKey = name,
                               .DeviceKey = "k",
                               .Score = static_cast<std::int32_t>(random() % 60000),
                               .Day = i % 2 ? TiedBoard : 0,
                               .ReceivedMs = i,
                               .Replay = replay});
                }
            });
        for (std::thread& writer : writers) writer.join();
        written += WriteThreads * WritesEach;
    }
    state.counters["runs_per_s"] =
        benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsRate);
}

// Short runs, so the load is the server's and not one long check.
const std::vector<std::uint8_t>& LoadReplay(int which) {
    static const std::vector<std::uint8_t> runs[] = {ReplayFile::Write(PlayedRun("novice", 10, 240.0, 60.0)),
                                                     ReplayFile::Write(PlayedRun("novice", 12, 240.0, 60.0))};
    return runs[which % 2];
}

void BM_Load(benchmark::State& state) {
    LoadReplay(0);
    std::int64_t lost = 0, unanswered = 0, twice = 0, stored = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        LocalServer server("load");
        std::mutex mutex;
        std::set<std::string> acknowledged;
        std::vector<std::thread> clients;
        for (int c = 0; c < LoadClients; ++c)
            clients.emplace_back([&, c] {
                const TestDevice device;
                httplib::Client client("127.0.0.1", server.Port());
                client.set_read_timeout(120, 0);
                for (int r = 0; r < LoadRunsEach; ++r) {
                    const std::string id = "load-" + std::to_string(c) + "-" + std::to_string(r);
                    const std::string body =
                        device.Submission(id, "Load " + std::to_string(c + 10), LoadReplay(r)).dump();
                    for (int send = 0; send < (r % 4 == 0 ? 2 : 1); ++send) {
                        const auto start = std::chrono::steady_clock::now();
                        const auto answer = client.Post("/api/runs", body, "application/json");
                        const double took = std::chrono::duration<double, std::milli>(
                                                std::chrono::steady_clock::now() - start)
                                                .count();
                        std::lock_guard lock(mutex);
                        ms.push_back(took);
                        if (answer && (answer->status == 201 || answer->status == 200))
                            acknowledged.insert(id);
                    }
                }
            });
        for (std::thread& client : clients) client.join();
        for (const std::string& id : acknowledged) lost += server.Store().Has(id) ? 0 : 1;
        const fs::path file = BenchDir() / "load.sqlite";
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*), count(DISTINCT submission_id) FROM runs", -1, &count,
                           nullptr);
        sqlite3_step(count);
        stored += sqlite3_column_int64(count, 0);
        twice += sqlite3_column_int64(count, 0) - sqlite3_column_int64(count, 1);
        unanswered += LoadClients * LoadRunsEach - static_cast<std::int64_t>(acknowledged.size());
        sqlite3_finalize(count);
        sqlite3_close(db);
    }
    std::sort(ms.begin(), ms.end());
    // The file once the server closed it (its log folded in): runs, names, boards and counts.
    state.counters["bytes_per_run"] = static_cast<double>(fs::file_size(BenchDir() / "load.sqlite")) /
                                      static_cast<double>(std::max<std::int64_t>(stored, 1));
    state.counters["stored_per_s"] =
        benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["unanswered"] = static_cast<double>(unanswered);
    state.counters["twice"] = static_cast<double>(twice);
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["run_seconds"] = GameSeconds(ReplayFile::Read(LoadReplay(0)));
}

}  // namespace

BENCHMARK(BM_Verify)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyAndStore)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubmitOverHttp)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Top100)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rank)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Around)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreWrites)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(BenchDir(), ignored);
}
