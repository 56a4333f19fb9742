// Response to a jump: the real game scene, headless, drawing every frame, at a simulated display
// of RATE Hz. A control is pressed in one frame, and the bench counts the frames from that one to
// the first drawn frame in which the character has moved (one pixel at 1280 x 720); 0 would be
// the very frame of the press. Each of the Trials presses falls at another point of the physics
// step (the wait between presses grows by one frame each time), so the figures cover every phase.
//
//   BM_JumpResponse/RATE/CONTROL   CONTROL 0: the space key, 1: a tap in the open sky.
//     frames_median, frames_max    frames from the press to the first moved frame
//     ms_median, ms_max            the same in milliseconds of the simulated display
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Settings.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "game/RunCommands.h"
#include "game/ScreenFlow.h"
#include "gamescene/GameScene.h"
#include "gamescene/SceneTuning.h"
#include "screens/Start.h"
#include "support/HeadlessGame.h"
#include "world/SpawnPool.h"

using namespace ZEngine;

namespace {

constexpr float PixelsPerUnit = 720.0f / (2.0f * SceneTuning::CameraHalfHeight);  // at 1280 x 720
constexpr int Trials = 40;
constexpr int MaxFrames = 60;  // a press that moves nothing within a second counts as this

class JumpGame {
  public:
    explicit JumpGame(float rate) : Game_({.name = "zandoro-bench-response", .frameRate = rate}) {
        Game_.Start();
        Game_.GetEngine().Frame();
        // Only jumps: nothing to die on, nothing to catch.
        GameControl& control = Control();
        control.Pools.SetIngredientFactor(0.0f);
        for (PoolSlot slot : {PoolSlot::Walls, PoolSlot::Tacos}) control.Pools[slot].SpawnTimeFactor = 0.0f;
        control.Screens->Screen(GameScreen::Start)->GetComponent<Start>()->OnPlayClicked();
    }
    GameControl& Control() { return *Game_.GetEngine().GetScene().FindComponent<GameControl>(); }

    // Waits on the ground for `frames` frames, presses, and counts the frames to the first drawn
    // move.
    int Trial(int frames, bool tap) {
        Character& character = *Control().Object().GetComponent<RunCommands>()->Player;
        for (int i = 0; i < frames || character.IsJumping(); ++i) Game_.GetEngine().Frame();
        const float restY = character.Object().DrawnPosition().y;
        if (tap)
            Input::InjectTap({Screen::Width() * 0.3f, Screen::Height() * 0.5f});
        else
            Input::InjectKey(Key::Space);
        for (int k = 0; k < MaxFrames; ++k) {
            Game_.GetEngine().Frame();  // k = 0: the frame in which the press arrives
            if ((character.Object().DrawnPosition().y - restY) * PixelsPerUnit >= 1.0f) return k;
        }
        return MaxFrames;
    }

  private:
    HeadlessGame Game_;
};

double Median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void BM_JumpResponse(benchmark::State& state) {
    const auto rate = static_cast<float>(state.range(0));
    const bool tap = state.range(1) == 1;
    std::vector<int> frames;
    for (auto _ : state) {
        JumpGame game(rate);
        for (int i = 0; i < Trials; ++i) frames.push_back(game.Trial(static_cast<int>(rate) + i, tap));
    }
    const double median = Median(frames);
    const int worst = *std::max_element(frames.begin(), frames.end());
    state.counters["frames_median"] = median;
    state.counters["frames_max"] = worst;
    state.counters["ms_median"] = median * 1000.0 / rate;
    state.counters["ms_max"] = worst * 1000.0 / rate;
}

}  // namespace

BENCHMARK(BM_JumpResponse)
    ->Args({60, 0})
    ->Args({60, 1})
    ->Args({144, 0})
    ->Args({144, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
