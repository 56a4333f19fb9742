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

    explicit ReplayWatch(Replay replay) : replay_(std::move(replay)), player_(replay_) {}
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    ReplayPlayer& Player() { return player_; }
    const ReplayPlayer& Player() const { return player_; }
    const Replay& Recording() const { return replay_; }
    // The controller of the scene built with Player(); until it is set, no frame plays.
    void Attach(GameControl& control) { control_ = &control; }
    bool Attached() const { return control_ != nullptr; }

    // The engine's hooks.
    void BeforeFrame();
    void AtStage(ZEngine::Time::Stage stage);
    // Plays the frames that elapsed real seconds cover; when none is due the engine idles (the
    // window stays alive, nothing moves). Reads the keys of each frame. Returns frames played.
    int Turn(ZEngine::Engine& engine, double elapsed);

    // The controls, by key or on screen.
    void TogglePause() { paused_ = !paused_; }
    void ToggleSpeed() { speed_ = speed_ == 1.0 ? 2.0 : 1.0; }
    void Leave() { left_ = true; }
    // Labels that name what the pause and speed controls would do next.
    void ShowOn(ZEngine::Label& pause, ZEngine::Label& speed);

    bool Paused() const { return paused_; }
    double Speed() const { return speed_; }
    // The player asked to leave.
    bool Left() const { return left_; }
    // The run has been entered as the recording's was: the game-over screen stays.
    bool Ended() const { return player_.RunEnded(); }
    // The next recorded frame to play.
    std::uint32_t NextFrame() const { return next_; }

  private:
    void ReadInput();
    void UpdateCaptions();

    Replay replay_;
    ReplayPlayer player_;
    GameControl* control_ = nullptr;
    std::uint32_t next_ = 0;  // the next recorded frame
    double due_ = 0.0;        // recorded seconds owed to the picture
    double speed_ = 1.0;
    bool paused_ = false;
    bool left_ = false;
    ZEngine::Label* pauseCaption_ = nullptr;
    ZEngine::Label* speedCaption_ = nullptr;
    bool shownPaused_ = false;  // what the captions show
    double shownSpeed_ = 1.0;
};
