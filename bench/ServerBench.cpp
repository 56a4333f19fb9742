// The world table: how many runs one core verifies and stores, and how fast the tables answer
// with a million names on them.
//
//   BM_VerifyAndStore  a run the expert bot played at 60 Hz, checked headless (RunVerifier) and
//                      stored in SQLite with full syncs, one at a time as the server does:
//                      runs_per_s, and the same scaled to 60 s runs (runs_60s_per_s).
//   BM_Top100 / BM_Rank  SQLite with 1,000,000 names on the all-time board: the top 100, and a
//                      random name's row with its rank; p50 and p99 in ms over the iterations.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <random>
#include <unistd.h>

#include "app/GameRunner.h"
#include "engine/runtime/Settings.h"
#include "replay/ReplayFile.h"
#include "server/PlayerName.h"
#include "server/RunVerifier.h"
#include "server/SqliteRunStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int Names = 1'000'000;

fs::path BenchDir() {
    const fs::path dir = fs::temp_directory_path() / ("zandoro-server-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// The last finished run of `zandoro --headless --autoplay expert --seed 4 --seconds 400`.
const Replay& Played() {
    static const Replay replay = [] {
        const fs::path dir = BenchDir() / "data";
        fs::create_directories(dir);
        ZEngine::Settings::SetDataDirectoryOverride(dir.string());
        CommandLineOptions options;
        options.headless = true;
        options.autoplay = true;
        options.autoplayModel = "expert";
        options.seed = 4;
        options.seconds = 400.0;
        options.dataDir = dir.string();
        GameRunner runner(options, {});
        runner.Run();
        return runner.Tape().Last().value_or(Replay{});
    }();
    return replay;
}

void BM_VerifyAndStore(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ReplayFile::Write(Played());
    const double seconds = std::accumulate(Played().Frames.begin(), Played().Frames.end(), 0.0);
    const fs::path file = BenchDir() / "verify.sqlite";
    fs::remove(file);
    SqliteRunStore store(file.string());
    RunVerifier verifier({});
    int n = 0;
    bool reproduced = true;
    for (auto _ : state) {
        const RunVerifier::Verdict verdict = verifier.Verify(bytes);
        reproduced = reproduced && verdict.reproduced;
        StoredRun run{.SubmissionId = "bench-" + std::to_string(++n), .Name = "Bench", .NameKey = "bench", .DeviceKey = "k",
                      .Score = verdict.replay->Outcome.Score, .ReceivedMs = n, .Replay = bytes};
        store.Add(run);
    }
    state.counters["runs_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["run_seconds"] = seconds;
    state.counters["runs_60s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * seconds / 60.0, benchmark::Counter::kIsRate);
    if (!reproduced) state.SkipWithError("a run did not reproduce");
}

// A store with Names names on the all-time board, made once (rows written straight in one transaction).
SqliteRunStore& BigStore() {
    static const fs::path file = [] {
        const fs::path f = BenchDir() / "big.sqlite";
        fs::remove(f);
        { SqliteRunStore schema(f.string()); }
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO best (board, name_key, name, score, level, seconds, received_ms, submission_id)"
                           " VALUES (0, ?1, ?1, ?2, 1, 60.0, ?3, ?1)",
                           -1, &insert, nullptr);
        std::mt19937 random(7);
        for (int i = 0; i < Names; ++i) {
            const std::string name = "n" + std::to_string(i);
            sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, static_cast<std::int64_t>(random() % 200'000));
            sqlite3_bind_int64(insert, 3, i);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return f;
    }();
    static SqliteRunStore store(file.string());
    return store;
}

template <typename Query>
void Timed(benchmark::State& state, Query query) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        query();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
}

void BM_Top100(benchmark::State& state) {
    SqliteRunStore& store = BigStore();
    Timed(state, [&] { benchmark::DoNotOptimize(store.Top(0, 100)); });
}

void BM_Rank(benchmark::State& state) {
    SqliteRunStore& store = BigStore();
    std::mt19937 random(11);
    Timed(state, [&] { benchmark::DoNotOptimize(store.RowOf(0, "n" + std::to_string(random() % Names))); });
}

}  // namespace

BENCHMARK(BM_VerifyAndStore)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Top100)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rank)->Iterations(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(BenchDir(), ignored);
}
