// The world's share of a running game: what one spawn, one collected item (score, pop-up text)
// and one cleared wall cost, in time and heap allocations, once a run is under way. Spawning
// and returning pooled objects should allocate nothing; a pop-up's hide routine is one
// coroutine frame per score.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../tests/game/GameTestScene.h"
#include "AllocationCounter.h"

using namespace ZEngine;

namespace {

gametest::Tuning QuietTuning() {
    gametest::Tuning t;
    t.items = {3, 20.0f, 40.0f, 0.0f};
    t.walls.factor = 0.0f;
    t.scoreTexts = {8, 1.0f, 1.0f, 0.0f};
    return t;
}

struct Running {
    gametest::GameTestScene game{QuietTuning()};
    Running() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        game.StartRun();
        game.RunFor(3.0);  // the start sound is over, caches have grown
    }
};

// Frames until the physics has stepped at least once.
void UntilStepped(gametest::GameTestScene& game) {
    const double start = Time::GameTime();
    while (Time::GameTime() - start < Time::FixedStep) game.Frame();
}

void BM_SpawnAndReturn(benchmark::State& state) {
    Running run;
    SpawnPool& walls = run.game.Pool("Walls");  // the controller's wall handler runs on each spawn
    std::size_t allocations = 0;
    long long spawns = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationCount();
        SpawnObject& wall = walls.OnSpawn();
        wall.Destroy();
        allocations += AllocationCount() - before;
        ++spawns;
    }
    state.counters["allocs_per_spawn"] = static_cast<double>(allocations) / static_cast<double>(spawns);
}

// A lettuce placed on the character: the frame that collects it (trigger contact, score, sound,
// pop-up text) and its return to the pool.
void BM_CollectItem(benchmark::State& state) {
    Running run;
    gametest::GameTestScene& game = run.game;
    SpawnPool& lettuces = game.Pool("Lettuces");
    const Vec2 at = game.GetCharacter().Object().Position();
    std::size_t allocations = 0;
    long long collected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto& item = dynamic_cast<Target&>(lettuces.OnSpawn());
        item.Scroller()->SetAtRest(true);
        UntilStepped(game);
        auto* body = item.Object().GetComponent<RigidBody>();
        body->SetGravityScale(0.0f);
        body->SetVelocity({0.0f, 0.0f});
        item.Object().SetPosition(at);
        const int score = game.Control().Score();
        state.ResumeTiming();
        const std::size_t before = AllocationCount();
        while (game.Control().Score() == score) game.Frame();
        allocations += AllocationCount() - before;
        ++collected;
    }
    state.counters["allocs_per_collect"] = static_cast<double>(allocations) / static_cast<double>(collected);
}

}  // namespace

BENCHMARK(BM_SpawnAndReturn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectItem)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_MAIN();
