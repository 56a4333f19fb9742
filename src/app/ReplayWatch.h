// ReplayWatch: a replay being watched, in a window, in the page or headless under a script. The
// run plays at its own pace: each turn is given the real time since the last and plays the
// recorded frames that time covers (twice as many at double speed, none while paused, at most
// MostFramesATurn so a stalled window does not race to catch up). p or space pauses and
// resumes, the right arrow switches between double and normal speed, escape leaves; the
// on-screen controls (WatchControls) do the same by touch, and work while paused. The scene's
// own controls change nothing of the run, which takes its input from the tape alone.
// The scene being shown must be built with Player() as its tape; the engine's frame and stage
// hooks must call BeforeFrame and AtStage.
#pragma once

#include <cstdint>

#include "engine/time/Time.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"

namespace ZEngine {
class Engine;
class Label;
}  // namespace ZEngine
class GameControl;

class ReplayWatch {
  public:
    static constexpr int MostFramesATurn = 64;

    explicit ReplayWatch(Replay replay) : Replay_(std::move(replay)), Player_(Replay_) {}
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    ReplayPlayer& Player() { return Player_; }
    const ReplayPlayer& Player() const { return Player_; }
    const Replay& Recording() const { return Replay_; }
    // The controller of the scene built with Player(); until it is set, no frame plays.
    void Attach(GameControl& control) { Control_ = &control; }
    bool Attached() const { return Control_ != nullptr; }

    // The engine's hooks.
    void BeforeFrame();
    void AtStage(ZEngine::Time::Stage stage);
    // Plays the frames that elapsed real seconds cover; when none is due the engine idles (the
    // window stays alive, nothing moves). Reads the keys of each frame. Returns frames played.
    int Turn(ZEngine::Engine& engine, double elapsed);

    // The controls, by key or on screen.
    void TogglePause() { Paused_ = !Paused_; }
    void ToggleSpeed() { Speed_ = Speed_ == 1.0 ? 2.0 : 1.0; }
    void Leave() { Left_ = true; }
    // Labels that name what the pause and speed controls would do next.
    void ShowOn(ZEngine::Label& pause, ZEngine::Label& speed);

    bool Paused() const { return Paused_; }
    double Speed() const { return Speed_; }
    // The player asked to leave.
    bool Left() const { return Left_; }
    // The run has been entered as the recording's was: the game-over screen stays.
    bool Ended() const { return Player_.RunEnded(); }
    // The next recorded frame to play.
    std::uint32_t NextFrame() const { return Next_; }

  private:
    void ReadInput();
    void UpdateCaptions();

    Replay Replay_;
    ReplayPlayer Player_;
    GameControl* Control_ = nullptr;
    std::uint32_t Next_ = 0;  // the next recorded frame
    double Due_ = 0.0;        // recorded seconds owed to the picture
    double Speed_ = 1.0;
    bool Paused_ = false;
    bool Left_ = false;
    ZEngine::Label* PauseCaption_ = nullptr;
    ZEngine::Label* SpeedCaption_ = nullptr;
    bool ShownPaused_ = false;  // what the captions show
    double ShownSpeed_ = 1.0;
};
