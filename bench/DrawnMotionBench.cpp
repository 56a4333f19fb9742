// Motion as drawn: the real game scene played by the autoplay bot, headless.
//
//   BM_GroundMotion/RATE/INTERPOLATE  how far the ground is drawn moving in each frame of the
//                    first 20 s of a run (level 1, one speed), in pixels at 1280 x 720, at a
//                    simulated display of RATE Hz, drawn between physics steps (1) or at the
//                    physics poses (0): min_px and max_px; equal figures are smooth motion.
//   BM_DrawnPoses    what drawing between steps costs a frame: putting every moving body's
//                    drawn pose (drawn_poses_us, median and 99th percentile). The other half, a
//                    copy of each body's pose as a step writes its new one, is inside the
//                    frame times of GameRunBench's BM_GameFrame.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Settings.h"
#include "engine/time/Time.h"
#include "game/GameControl.h"
#include "gamescene/GameScene.h"
#include "gamescene/SceneTuning.h"
#include "presentation/Dialogs.h"
#include "support/HeadlessGame.h"

using namespace ZEngine;

namespace {

constexpr float PixelsPerUnit = 720.0f / (2.0f * SceneTuning::CameraHalfHeight);  // at 1280 x 720
constexpr double MeasuredRunSeconds = 20.0;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double>& samples, double share) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

// A seeded game of this process's own, the bot at the controls, like a fresh program's.
class BotGame {
  public:
    BotGame(float rate, bool interpolate, bool render)
        : Game_({.name = "zandoro-bench-drawn",
                 .frameRate = rate,
                 .render = render,
                 .interpolate = interpolate}) {
        Game_.GetEngine().SetBeforeFrame([this] { Bot_.BeforeFrame(Game_.GetEngine().GetScene()); });
        Game_.Start();
    }
    Engine& GetEngine() { return Game_.GetEngine(); }

  private:
    AutoplayBot Bot_;
    HeadlessGame Game_;
};

void BM_GroundMotion(benchmark::State& state) {
    const auto rate = static_cast<float>(state.range(0));
    const bool interpolate = state.range(1) != 0;
    double least = 1e9, most = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        BotGame game(rate, interpolate, true);
        Engine& engine = game.GetEngine();
        auto control = [&engine] { return engine.GetScene().FindComponent<GameControl>(); };
        while (!(control() && control()->InGame())) engine.Frame();
        const double start = Time::GameTime();
        // The first second lets the world take its speed.
        while (Time::GameTime() < start + 1.0) engine.Frame();
        const SceneObject& tile = *engine.GetScene().Find(GameScene::GroundTilePath);
        const RigidBody& body = *tile.GetComponent<RigidBody>();
        float last = tile.DrawnPosition().x - body.PlacedBy().x;
        while (Time::GameTime() < start + MeasuredRunSeconds && control()->InGame()) {
            engine.Frame();
            const float travel = tile.DrawnPosition().x - body.PlacedBy().x;
            const double pixels = static_cast<double>((last - travel) * PixelsPerUnit);
            last = travel;
            if (!control()->InGame()) break;  // the world stopped in this frame
            least = std::min(least, pixels);
            most = std::max(most, pixels);
            ++frames;
        }
    }
    state.counters["min_px"] = least;
    state.counters["max_px"] = most;
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_DrawnPoses(benchmark::State& state) {
    BotGame game(60.0f, true, false);
    Engine& engine = game.GetEngine();
    while (Time::GameTime() < 5.0) engine.Frame();
    PhysicsWorld& physics = PhysicsWorld::Instance();
    std::vector<double> drawn;
    for (auto _ : state) {
        engine.Frame();
        const double t = ThreadCpuSeconds();
        physics.UpdateDrawnPoses(Time::StepFraction());
        drawn.push_back(ThreadCpuSeconds() - t);
    }
    int moving = 0;
    for (b2Body* b = physics.World().GetBodyList(); b; b = b->GetNext())
        moving += b->GetType() != b2_staticBody && b->IsEnabled() ? 1 : 0;
    state.counters["drawn_poses_us"] = Percentile(drawn, 0.5) * 1e6;
    state.counters["drawn_poses_p99_us"] = Percentile(drawn, 0.99) * 1e6;
    state.counters["moving_bodies"] = moving;
}

}  // namespace

BENCHMARK(BM_GroundMotion)
    ->Args({60, 0})
    ->Args({60, 1})
    ->Args({144, 0})
    ->Args({144, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// One iteration is one frame: a minute of play at 60 Hz.
BENCHMARK(BM_DrawnPoses)->Unit(benchmark::kMicrosecond)->Iterations(3600);
BENCHMARK_MAIN();
