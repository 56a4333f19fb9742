#include "app/ReplayWatch.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"

using namespace ZEngine;

void ReplayWatch::BeforeFrame() {
    if (!control_) return;
    player_.BeginFrame(next_);
    player_.AtStage(*control_, Time::Stage::Start);
}

void ReplayWatch::AtStage(Time::Stage stage) {
    if (control_) player_.AtStage(*control_, stage);
}

int ReplayWatch::Turn(Engine& engine, double elapsed) {
    if (!paused_ && !left_)
        due_ += (elapsed > Engine::LongestFrame ? Engine::LongestFrame : elapsed) * speed_;
    int played = 0;
    const auto& frames = replay_.Frames;
    while (control_ && !paused_ && !left_ && next_ < frames.size() && !player_.RunEnded() &&
           due_ >= frames[next_] && played < MostFramesATurn) {
        due_ -= frames[next_];
        engine.Frame(frames[next_]);
        player_.AfterFrame(*control_);
        ++next_;
        ++played;
        ReadInput();  // each frame's keys: the next frame forgets them
    }
    if (played == MostFramesATurn) due_ = 0.0;
    if (played == 0) {
        engine.Idle();
        // The on-screen controls answer while no frame runs (a paused replay goes on by them).
        EventSystem::ProcessCurrent();
        ReadInput();
    }
    UpdateCaptions();
    return played;
}

void ReplayWatch::ReadInput() {
    if (Input::GetKeyDown(Key::P) || Input::GetKeyDown(Key::Space)) TogglePause();
    if (Input::GetKeyDown(Key::Right)) ToggleSpeed();
    if (Input::GetKeyDown(Key::Escape)) Leave();
}

void ReplayWatch::ShowOn(Label& pause, Label& speed) {
    pauseCaption_ = &pause;
    speedCaption_ = &speed;
    shownPaused_ = false;
    shownSpeed_ = 1.0;
    UpdateCaptions();
}

void ReplayWatch::UpdateCaptions() {
    if (!pauseCaption_) return;
    if (shownPaused_ != paused_) pauseCaption_->SetText(paused_ ? "Go on" : "Pause");
    if (shownSpeed_ != speed_) speedCaption_->SetText(speed_ == 1.0 ? "2x" : "1x");
    shownPaused_ = paused_;
    shownSpeed_ = speed_;
}
