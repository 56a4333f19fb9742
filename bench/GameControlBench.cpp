// The controller's share of a running game: one headless frame of the game's own scene (the
// controller, its ten pools, the character on the platform, 40 scrolling objects in all, items
// spawning every second or so) once a run is under way, and
// one speed change over every scrolling object. Counts the heap allocations of each (the goal
// for a frame is none).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../tests/game/GameTestScene.h"
#include "AllocationCounter.h"

using namespace ZEngine;

namespace {

constexpr std::size_t ScrollingObjectCount = 40;

gametest::Tuning RunningTuning() {
    // No walls, so the run never ends; items come often, so pools spawn during the measurement.
    gametest::Tuning t = gametest::WithControl([](GameControl& c) { c.Def.NoWalls = true; });
    t.items = {3, 0.5f, 1.0f, 1.0f};
    // Topped up to the count with bare scrollers: the scene's own are counted as built.
    const std::size_t own = gametest::GameTestScene(t).Control().ScrollingObjects().size();
    t.extraScrollers = static_cast<int>(ScrollingObjectCount) - static_cast<int>(own);
    return t;
}

void BM_RunningFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    gametest::GameTestScene game(RunningTuning());
    game.StartRun();
    game.RunFor(10.0);  // pools have spawned, pop-ups and sounds have played, caches have grown
    GameControl& control = game.Control();
    std::size_t allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationCount();
        game.Frame();
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["scrolling_objects"] = static_cast<double>(control.ScrollingObjects().size());
    state.counters["still_in_game"] = control.InGame() ? 1.0 : 0.0;
    state.counters["score"] = control.Score();
}

void BM_SpeedChange(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    gametest::GameTestScene game(RunningTuning());
    game.StartRun();
    game.RunFor(2.0);
    GameControl& control = game.Control();
    std::size_t moving = 0;
    for (ScrollingObject* obj : control.ScrollingObjects()) moving += obj->AtRest() ? 0 : 1;
    std::size_t allocations = 0;
    long long changes = 0;
    float factor = 5.0f;
    for (auto _ : state) {
        factor = factor == 5.0f ? 5.5f : 5.0f;
        const std::size_t before = AllocationCount();
        control.SetSpeedFactor(factor);
        allocations += AllocationCount() - before;
        ++changes;
    }
    state.counters["allocs_per_change"] =
        changes ? static_cast<double>(allocations) / static_cast<double>(changes) : 0.0;
    state.counters["bodies_per_change"] = static_cast<double>(moving);
}

}  // namespace

BENCHMARK(BM_RunningFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpeedChange)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
