/*
 * Turns real time into recorded frames. Turn adds elapsed time to Due_ and spends it frame by
 * frame; inside engine.Frame the hooks feed the tape to the controller. Next_ moves on only after
 * the frame, so BeforeFrame names the frame being played.
 */
#include "app/ReplayWatch.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"

using namespace ZEngine;

void ReplayWatch::BeforeFrame() {
    if (!Control_) return;
    Player_.BeginFrame(Next_);
    Player_.AtStage(*Control_, Time::Stage::Start);
}

void ReplayWatch::AtStage(Time::Stage stage) {
    if (Control_) Player_.AtStage(*Control_, stage);
}

int ReplayWatch::Turn(Engine& engine, double elapsed) {
    if (!Paused_ && !Left_)
        Due_ += (elapsed > Engine::LongestFrame ? Engine::LongestFrame : elapsed) * Speed_;
    int played = 0;
    const auto& frames = Replay_.Frames;
    // At double speed 0.02 s adds 0.04; with frames of 0.015 two play and 0.01 stays for the next
    // turn. A pause or leave read after a frame stops the loop at once.
    while (Control_ && !Paused_ && !Left_ && Next_ < frames.size() && !Player_.RunEnded() &&
           Due_ >= frames[Next_] && played < MostFramesATurn) {
        Due_ -= frames[Next_];
        engine.Frame(frames[Next_]);
        Player_.AfterFrame(*Control_);
        ++Next_;
        ++played;
        ReadInput();  // each frame's keys: the next frame forgets them
    }
    // Drops the remaining debt, so a long stall is not made up later.
    if (played == MostFramesATurn) Due_ = 0.0;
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
    PauseCaption_ = &pause;
    SpeedCaption_ = &speed;
    // Assumes the labels start as "Pause" and "2x"; only a differing state rewrites them.
    ShownPaused_ = false;
    ShownSpeed_ = 1.0;
    UpdateCaptions();
}

void ReplayWatch::UpdateCaptions() {
    if (!PauseCaption_) return;
    if (ShownPaused_ != Paused_) PauseCaption_->SetText(Paused_ ? "Go on" : "Pause");
    if (ShownSpeed_ != Speed_) SpeedCaption_->SetText(Speed_ == 1.0 ? "2x" : "1x");
    ShownPaused_ = Paused_;
    ShownSpeed_ = Speed_;
}
