// Replays: how big they are, how fast a server checks them, and what recording costs a frame.
//
//   BM_ReplaySize    runs played by the expert model headless (the program's own runner), even
//                    60 Hz frames and uneven 60 and 144 Hz ones (0.6 to 1.4 of a refresh): the file's
//                    bytes per minute of play (bytes_per_min) and in all (bytes).
//   BM_ReplayCheck   the same replays checked as --replay checks them: game seconds replayed
//                    per wall-clock second (speed_x) and the wall time a 60 s run takes (ms_per_60s).
//   BM_RecordFrame   the tape's work in a frame (the frame's length, a tap now and then),
//                    against the CPU time of a whole frame of the game (share_of_frame), and
//                    the heap allocations of 100,000 recorded frames after the take began.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <string>
#include <unistd.h>

#include "AllocationCounter.h"
#include "app/GameRunner.h"
#include "engine/runtime/Settings.h"
#include "engine/time/Time.h"
#include "game/RunSession.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayRecorder.h"

using namespace ZEngine;

namespace {

struct Recorded {
    Replay replay;
    double frameCpuSeconds = 0.0;  // CPU time of the program's frames, per frame
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The last finished run of `zandoro --headless --autoplay expert --seed N --frame-rate HZ [--uneven-frames]`.
Recorded Record(std::uint64_t seed, double rate, bool uneven) {
    const auto dir = std::filesystem::temp_directory_path() / ("zandoro-replay-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Settings::SetDataDirectoryOverride(dir.string());
    CommandLineOptions options;
    options.headless = true;
    options.autoplay = true;
    options.autoplayModel = "expert";
    options.seed = seed;
    options.seconds = 400.0;
    options.frameRate = rate;
    options.unevenFrames = uneven;
    options.dataDir = dir.string();
    Recorded out;
    {
        GameRunner runner(options, {});
        const double start = ThreadCpuSeconds();
        runner.Run();
        const auto frames = static_cast<double>(Time::FrameCount());
        out.frameCpuSeconds = (ThreadCpuSeconds() - start) / frames;
        if (runner.Tape().Last()) out.replay = *runner.Tape().Last();
    }
    std::filesystem::remove_all(dir);
    return out;
}

const Recorded& Sample(int which) {
    // Expert runs of five to six minutes (seeds chosen so that the run ends within 400 s).
    static const Recorded samples[] = {Record(4, 60.0, false), Record(1, 60.0, true), Record(9, 144.0, true)};
    return samples[which];
}

double PlayedSeconds(const Replay& r) { return std::accumulate(r.Frames.begin(), r.Frames.end(), 0.0); }

void Label(benchmark::State& state, int which) {
    static const char* names[] = {"60 Hz even", "60 Hz uneven", "144 Hz uneven"};
    state.SetLabel(names[which]);
}

void BM_ReplaySize(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Replay& replay = Sample(which).replay;
    std::size_t bytes = 0;
    for (auto _ : state) bytes = ReplayFile::Write(replay).size();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["minutes"] = PlayedSeconds(replay) / 60.0;
    state.counters["bytes_per_min"] = static_cast<double>(bytes) / (PlayedSeconds(replay) / 60.0);
    Label(state, which);
}

void BM_ReplayCheck(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Replay& replay = Sample(which).replay;
    double wall = 0.0;
    bool reproduced = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ReplayCheck check = ReplayCheck::Play(replay, {});
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        reproduced = reproduced && check.verdict == ReplayCheck::Verdict::Reproduced;
    }
    const double speed = PlayedSeconds(replay) * static_cast<double>(state.iterations()) / wall;
    state.counters["speed_x"] = speed;
    state.counters["ms_per_60s"] = 60.0 / speed * 1000.0;
    state.counters["reproduced"] = reproduced ? 1 : 0;
    Label(state, which);
}

void BM_RecordFrame(benchmark::State& state) {
    ReplayRecorder tape;
    RunSession session;
    constexpr int Frames = 100000;
    std::size_t allocations = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        tape.SceneStarted(session);
        const std::size_t before = AllocationCount();
        const double start = ThreadCpuSeconds();
        for (int i = 0; i < Frames; ++i) {
            Time::SetStage(Time::Stage::Ui);
            tape.FrameBegan(1.0f / 60.0f);
            Time::SetStage(Time::Stage::Hooks);
            if (i % 20 == 0) tape.Tapped();
            if (i % 300 == 0) tape.ScoreChanged(i);
        }
        cpu += ThreadCpuSeconds() - start;
        allocations = AllocationCount() - before;
    }
    const double perFrame = cpu / (static_cast<double>(state.iterations()) * Frames);
    state.counters["ns_per_frame"] = perFrame * 1e9;
    state.counters["share_of_frame"] = perFrame / Sample(0).frameCpuSeconds;
    state.counters["frame_us"] = Sample(0).frameCpuSeconds * 1e6;
    state.counters["allocations"] = static_cast<double>(allocations);
}

}  // namespace

BENCHMARK(BM_ReplaySize)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayCheck)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordFrame)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
