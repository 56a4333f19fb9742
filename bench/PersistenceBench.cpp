// The costs of the persistence layer: saving and loading a full score table (gzip-compressed
// XML through an atomic file replacement), the same in memory only, and the key derivation
// that the first use of the cipher pays.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "engine/runtime/Settings.h"
#include "objectfiles/Utility.h"
#include "objectfiles/cryptography/Encryption.h"
#include "persistence/Scores.h"

using namespace ZEngine;

namespace {

using Orvane::Bytes;
namespace Utility = Orvane::Utility;
using Orvane::Cryptography::Encryption;

// A data directory of the benchmark's own, removed when the program ends.
class BenchDirectory {
  public:
    // mkdtemp writes the unique suffix over the six X's in place, so it needs the string's own
    // writable buffer. The data directory is redirected here, before a benchmark saves or loads.
    BenchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zandoro-bench-XXXXXX").string();
        Path_ = ::mkdtemp(pattern.data());
        Settings::SetDataDirectoryOverride(Path_.string());
    }
    // The error_code overload reports a failed removal through its argument instead of throwing
    // out of the destructor.
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(Path_, ignored);
    }

  private:
    std::filesystem::path Path_;
};

// The static is built on the first call and destroyed at program exit, so the benchmarks that call
// this share one directory.
BenchDirectory& Directory() {
    static BenchDirectory directory;
    return directory;
}

// Ten rows, highest score first: i = 10 gives {4, 12340}, i = 7 gives {1, 8638} and i = 1 gives
// {2, 1234}.
Scores FullTable() {
    Scores table;
    for (int i = 10; i >= 1; --i) table.TopScores.push_back({i % 7 + 1, i * 1234});
    return table;
}

// Callers read `before` after their setup and call this once the loop has ended, so setup
// allocations stay out. kAvgIterations divides the difference by the iteration count: 5000
// allocations over 1000 iterations show as 5.
void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                     benchmark::Counter::kAvgIterations);
}

void BM_ScoresSave(benchmark::State& state) {
    Directory();
    Scores::Instance() = FullTable();
    const std::size_t before = AllocationCount();
    for (auto _ : state) Scores::Save();
    ReportAllocations(state, before);
}
BENCHMARK(BM_ScoresSave);

void BM_ScoresLoad(benchmark::State& state) {
    Directory();
    Scores::Instance() = FullTable();
    // Saved once, ahead of the count and the timing, so that the loop has a file to load.
    Scores::Save();
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        Scores::Load();
        benchmark::DoNotOptimize(Scores::HighScore());
    }
    ReportAllocations(state, before);
    if (Scores::Instance() != FullTable()) state.SkipWithError("the table did not load back");
}
BENCHMARK(BM_ScoresLoad);

void BM_ScoresEncodeInMemory(benchmark::State& state) {
    const Scores table = FullTable();
    const std::size_t before = AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(Utility::Encode(table, {.Compressed = true}));
    ReportAllocations(state, before);
}
BENCHMARK(BM_ScoresEncodeInMemory);

void BM_ScoresDecodeInMemory(benchmark::State& state) {
    // Encoded once outside the loop, with the same Compressed option that the decoding uses.
    const Bytes file = Utility::Encode(FullTable(), {.Compressed = true});
    const std::size_t before = AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(Utility::Decode<Scores>(file, {.Compressed = true}));
    ReportAllocations(state, before);
}
BENCHMARK(BM_ScoresDecodeInMemory);

void BM_HighScore(benchmark::State& state) {
    Directory();
    Scores::Instance() = FullTable();
    const std::size_t before = AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(Scores::HighScore());
    ReportAllocations(state, before);
}
BENCHMARK(BM_HighScore);

// One default array: two MD5 digests and PBKDF2 with 1024 HMAC-SHA1 iterations.
void BM_KeyDerivation(benchmark::State& state) {
    for (auto _ : state) {
        // Both inputs are made inside the loop, so their cost is part of the figure.
        const Bytes password = Encryption::GenerateBytes(2958.4613);
        const Bytes salt = Encryption::GenerateBytes(6174.8809);
        benchmark::DoNotOptimize(Encryption::GetIVOrKey(password, salt, 1024));
    }
}
BENCHMARK(BM_KeyDerivation);

// A request for more iterations costs the same: it is cut to 1024.
void BM_KeyDerivationCutAt1024(benchmark::State& state) {
    // Made before the loop, unlike in BM_KeyDerivation, so only GetIVOrKey is timed here.
    const Bytes password = Encryption::GenerateBytes(2958.4613);
    const Bytes salt = Encryption::GenerateBytes(6174.8809);
    for (auto _ : state) benchmark::DoNotOptimize(Encryption::GetIVOrKey(password, salt, 1000000));
}
BENCHMARK(BM_KeyDerivationCutAt1024);

void BM_EncryptString(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), 't');
    // Fetching the key and IV up front keeps the cost of deriving them out of the encryption
    // figure.
    const Bytes key = Encryption::DefaultKey();
    const Bytes iv = Encryption::DefaultIV();
    for (auto _ : state) benchmark::DoNotOptimize(Encryption::EncryptString(text, key, iv));
    // Throughput counts the input text, not the encrypted output: 1000 iterations at 4096
    // characters make 4,096,000 bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncryptString)->Arg(64)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
