#include "app/ReplayWatch.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"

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
        ReadInput();
    }
    return played;
}

void ReplayWatch::ReadInput() {
    if (Input::GetKeyDown(Key::P) || Input::GetKeyDown(Key::Space)) paused_ = !paused_;
    if (Input::GetKeyDown(Key::Right)) speed_ = speed_ == 1.0 ? 2.0 : 1.0;
    if (Input::GetKeyDown(Key::Escape)) left_ = true;
    if (Input::GetMouseButtonDown(0)) {
        if (player_.RunEnded())
            left_ = true;
        else
            paused_ = !paused_;
    }
}
