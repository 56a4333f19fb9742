// The whole game as a player's machine runs it: the real game scene, played by the autoplay bot
// through the real game loop, headless (nothing is drawn unless asked for).
//
//   BM_FirstFrame    start-up to the first rendered frame: SDL, the off-screen picture, the
//                    scene (its sprites and synthesised sounds) and one drawn frame; the first
//                    iteration is a cold start (cold_ms), later ones find the caches filled.
//   BM_GameFrame     ten minutes of game time, frame by frame: median and 99th percentile of
//                    the CPU time of a frame's logic and physics, set against a bare Box2D
//                    world holding a copy of the same bodies, stepped in the same process; and
//                    the heap allocations of every frame once the first seconds are over.
//   BM_HeadlessRun   a ten-minute bot run as `zandoro --headless --autoplay --seconds 600`
//                    makes it: start-up, then game seconds simulated per wall-clock second.
// Peak memory is the process's peak resident set size, read after each benchmark.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/GameRunner.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Settings.h"
#include "engine/time/Time.h"
#include "game/GameControl.h"
#include "gamescene/GameScene.h"

using namespace ZEngine;

namespace {

constexpr double WarmUpSeconds = 5.0;  // "the first seconds": pools, caches and sounds settle
constexpr double MeasuredSeconds = 600.0;
constexpr int MirrorRebuildFrames = 30;  // the bare copy follows the game every half second

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

// The value below which `share` of the samples lie (nearest rank); sorts the samples.
double Percentile(std::vector<double>& samples, double share) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

// A fresh data directory per benchmark, so no stored table or Twitter record carries over.
std::string FreshDataDirectory(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zandoro-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The options of `zandoro --headless --autoplay --seed 1 --data-dir DIR`.
CommandLineOptions BotRun(const std::string& dataDir) {
    Settings::SetDataDirectoryOverride(dataDir);  // what main does with --data-dir
    CommandLineOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 1;
    options.dataDir = dataDir;
    return options;
}

// Counts the physics steps of the scene it sits in: its OnPhysicsStep runs once per step.
struct StepCounter : Component {
    static inline StepCounter* Live = nullptr;
    long long steps = 0;
    void OnCreate() override { Live = this; }
    void OnPhysicsStep() override { ++steps; }
    ~StepCounter() override {
        if (Live == this) Live = nullptr;
    }
};

// Puts a step counter into the scene when it has none (again after every reload).
long long StepsSoFar(Scene& scene) {
    if (!StepCounter::Live)
        scene.Instantiate([](SceneObject& o) { o.AddComponent<StepCounter>(); }, "StepCounter");
    return StepCounter::Live->steps;
}

// A plain Box2D world holding a copy of every body of the game's world: type, pose, velocities,
// damping, sleep state, shapes, sensors, filters and mass. No listener, no game code.
class BareWorld {
  public:
    void CopyFrom(b2World& game) {
        World_ = std::make_unique<b2World>(game.GetGravity());
        World_->SetAllowSleeping(game.GetAllowSleeping());
        World_->SetWarmStarting(game.GetWarmStarting());
        World_->SetContinuousPhysics(game.GetContinuousPhysics());
        World_->SetSubStepping(game.GetSubStepping());
        Bodies_ = 0;
        for (b2Body* from = game.GetBodyList(); from; from = from->GetNext()) {
            b2BodyDef def;
            def.type = from->GetType();
            def.position = from->GetPosition();
            def.angle = from->GetAngle();
            def.linearVelocity = from->GetLinearVelocity();
            def.angularVelocity = from->GetAngularVelocity();
            def.linearDamping = from->GetLinearDamping();
            def.angularDamping = from->GetAngularDamping();
            def.allowSleep = from->IsSleepingAllowed();
            def.awake = from->IsAwake();
            def.fixedRotation = from->IsFixedRotation();
            def.bullet = from->IsBullet();
            def.enabled = from->IsEnabled();
            def.gravityScale = from->GetGravityScale();
            b2Body* to = World_->CreateBody(&def);
            for (const b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fixture;
                fixture.shape = f->GetShape();
                fixture.density = f->GetDensity();
                fixture.friction = f->GetFriction();
                fixture.restitution = f->GetRestitution();
                fixture.isSensor = f->IsSensor();
                fixture.filter = f->GetFilterData();
                to->CreateFixture(&fixture);
            }
            if (def.type == b2_dynamicBody) {
                b2MassData mass;
                from->GetMassData(&mass);
                to->SetMassData(&mass);
            }
            ++Bodies_;
        }
        // One untimed step pairs the shapes, as the game's world already has.
        Step();
    }
    void Step() {
        World_->Step(Time::FixedStep, PhysicsWorld::VelocityIterations, PhysicsWorld::PositionIterations);
    }
    int Bodies() const { return Bodies_; }

  private:
    std::unique_ptr<b2World> World_;
    int Bodies_ = 0;
};

void BM_GameFrame(benchmark::State& state) {
    const std::string dataDir = FreshDataDirectory("frame");
    GameRunner runner(BotRun(dataDir), {GameScene::Builder()});
    Engine& engine = runner.GetEngine();
    Scene& scene = engine.GetScene();
    b2World& world = PhysicsWorld::Instance().World();
    while (Time::GameTime() < WarmUpSeconds) engine.Frame();

    const auto frames = static_cast<std::size_t>(MeasuredSeconds / Engine::HeadlessFrame);
    std::vector<double> frameSeconds, steppedFrameSeconds, bareStepSeconds, gameStepSeconds;
    frameSeconds.reserve(frames);
    steppedFrameSeconds.reserve(frames);
    bareStepSeconds.reserve(frames);
    gameStepSeconds.reserve(frames);
    BareWorld bare;
    // What a reading of the CPU clock costs, taken off every sample.
    std::vector<double> clockCost;
    for (int i = 0; i < 1000; ++i) {
        const double a = ThreadCpuSeconds();
        clockCost.push_back(ThreadCpuSeconds() - a);
    }
    const double clockOffset = Percentile(clockCost, 0.5);

    std::size_t allocations = 0, framesAllocating = 0, mostInAFrame = 0, reloads = 0;
    double lastAllocationAt = 0.0;  // game time of the last frame that allocated
    long long stepsTotal = 0;
    for (auto _ : state) {
        const GameControl* controlBefore = scene.FindComponent<GameControl>();
        const long long stepsBefore = StepsSoFar(scene);
        const std::size_t allocationsBefore = AllocationCount();
        const double start = ThreadCpuSeconds();
        engine.Frame();
        const double seconds = ThreadCpuSeconds() - start - clockOffset;
        const std::size_t made = AllocationCount() - allocationsBefore;
        // A reload (after a death) builds a new scene: counted apart, it is not a running frame.
        if (scene.FindComponent<GameControl>() != controlBefore || !StepCounter::Live) {
            ++reloads;
            continue;
        }
        const long long steps = StepCounter::Live->steps - stepsBefore;
        stepsTotal += steps;
        allocations += made;
        framesAllocating += made > 0 ? 1 : 0;
        if (made > 0) lastAllocationAt = Time::GameTime();
        mostInAFrame = std::max(mostInAFrame, made);
        frameSeconds.push_back(seconds);
        if (steps == 1) {
            steppedFrameSeconds.push_back(seconds);
            gameStepSeconds.push_back(static_cast<double>(world.GetProfile().step) * 1e-3);
        }
        if (frameSeconds.size() % MirrorRebuildFrames == 1) bare.CopyFrom(world);
        const double bareStart = ThreadCpuSeconds();
        bare.Step();
        bareStepSeconds.push_back(ThreadCpuSeconds() - bareStart - clockOffset);
    }
    const double bodies = bare.Bodies();
    const double frameMedian = Percentile(frameSeconds, 0.5), frameP99 = Percentile(frameSeconds, 0.99);
    const double steppedMedian = Percentile(steppedFrameSeconds, 0.5);
    const double steppedP99 = Percentile(steppedFrameSeconds, 0.99);
    const double bareMedian = Percentile(bareStepSeconds, 0.5), bareP99 = Percentile(bareStepSeconds, 0.99);
    const auto us = [](double s) { return s * 1e6; };
    state.counters["frame_median_us"] = us(frameMedian);
    state.counters["frame_p99_us"] = us(frameP99);
    state.counters["stepped_frame_median_us"] = us(steppedMedian);
    state.counters["stepped_frame_p99_us"] = us(steppedP99);
    state.counters["game_box2d_step_median_us"] = us(Percentile(gameStepSeconds, 0.5));
    state.counters["bare_step_median_us"] = us(bareMedian);
    state.counters["bare_step_p99_us"] = us(bareP99);
    // The goal: a frame with one physics step costs at most 1.5 bare steps of the same bodies.
    state.counters["ratio_median"] = bareMedian > 0.0 ? steppedMedian / bareMedian : 0.0;
    state.counters["ratio_p99"] = bareP99 > 0.0 ? steppedP99 / bareP99 : 0.0;
    state.counters["bodies"] = bodies;
    state.counters["steps_per_frame"] =
        frameSeconds.empty() ? 0.0
                             : static_cast<double>(stepsTotal) / static_cast<double>(frameSeconds.size());
    state.counters["allocs_per_frame"] =
        frameSeconds.empty() ? 0.0
                             : static_cast<double>(allocations) / static_cast<double>(frameSeconds.size());
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["most_allocs_in_a_frame"] = static_cast<double>(mostInAFrame);
    state.counters["last_alloc_at_s"] = lastAllocationAt;
    state.counters["reloads"] = static_cast<double>(reloads);
    state.counters["runs"] = runner.Bot().RunsStarted();
    state.counters["walls"] = runner.Bot().WallsCleared();
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    std::filesystem::remove_all(dataDir);
}

void BM_HeadlessRun(benchmark::State& state) {
    const std::string dataDir = FreshDataDirectory("run");
    double startSeconds = 0.0, runSeconds = 0.0, gameSeconds = 0.0;
    int runs = 0, walls = 0;
    for (auto _ : state) {
        CommandLineOptions options = BotRun(dataDir);
        options.seconds = MeasuredSeconds;
        const auto t0 = std::chrono::steady_clock::now();
        GameRunner runner(options, {GameScene::Builder()});
        const auto t1 = std::chrono::steady_clock::now();
        runner.Run();
        const auto t2 = std::chrono::steady_clock::now();
        // Later iterations find the caches the first one filled: their speed counts, their
        // start-up does not (BM_FirstFrame measures start-up, cold and warm).
        if (startSeconds == 0.0) startSeconds = std::chrono::duration<double>(t1 - t0).count();
        runSeconds += std::chrono::duration<double>(t2 - t1).count();
        gameSeconds += Time::GameTime();
        runs = runner.Bot().RunsStarted();
        walls = runner.Bot().WallsCleared();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["start_ms"] = startSeconds * 1e3;
    state.counters["run_s"] = runSeconds / iterations;
    state.counters["game_s"] = gameSeconds / iterations;
    // The goal: at least 2000 game seconds per wall-clock second.
    state.counters["speed_x"] = runSeconds > 0.0 ? gameSeconds / runSeconds : 0.0;
    state.counters["speed_with_start_x"] = gameSeconds / (startSeconds * iterations + runSeconds);
    state.counters["runs"] = runs;
    state.counters["walls"] = walls;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    std::filesystem::remove_all(dataDir);
}

// Registered first, so that its first iteration is a cold start, as a player's is.
void BM_FirstFrame(benchmark::State& state) {
    const std::string dataDir = FreshDataDirectory("first");
    Settings::SetDataDirectoryOverride(dataDir);
    double coldSeconds = -1.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        EngineOptions options;
        options.headless = true;
        options.render = true;
        Engine engine(options);
        engine.Start({GameScene::Builder()});
        engine.Frame();
        if (coldSeconds < 0.0)
            coldSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["cold_ms"] = coldSeconds * 1e3;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    std::filesystem::remove_all(dataDir);
}

}  // namespace

// Fixed iteration counts: one iteration of BM_GameFrame is one frame of the ten measured minutes.
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GameFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(std::llround(MeasuredSeconds / Engine::HeadlessFrame));
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
