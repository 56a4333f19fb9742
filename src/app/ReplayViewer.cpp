#include "app/ReplayViewer.h"

#include <SDL.h>

#include <iostream>

#include "engine/runtime/Application.h"
#include "engine/runtime/MainLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/GameControl.h"
#include "replay/ReplayCheck.h"
#include "gamescene/GameScene.h"

using namespace ZEngine;

namespace {
constexpr int MostFramesATurn = 64;  // a stalled window catches up no further
}

ReplayViewer::ReplayViewer(const CommandLineOptions& options, Replay replay)
    : replay_(std::move(replay)), player_(replay_) {
    EngineOptions e;
    e.width = options.width;
    e.height = options.height;
    e.fullscreen = options.fullscreen;
    engine_ = std::make_unique<Engine>(e);
    engine_->Start({GameScene::Builder(&player_, false)});
    control_ = engine_->GetScene().FindComponent<GameControl>();
    engine_->SetStageHook([this](Time::Stage stage) { player_.AtStage(*control_, stage); });
    engine_->SetBeforeFrame([this] {
        player_.BeginFrame(next_);
        player_.AtStage(*control_, Time::Stage::Start);
    });
}

int ReplayViewer::Run() {
    lastCounter_ = SDL_GetPerformanceCounter();
    return MainLoop::Run([this] { return Turn(); }, [this] { return Finish(); });
}

bool ReplayViewer::Turn() {
    if (Application::QuitRequested()) return false;
    const auto now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    if (!paused_) due_ += (elapsed > Engine::LongestFrame ? Engine::LongestFrame : elapsed) * speed_;
    PlayDueFrames();
    if (!reported_ && player_.RunEnded()) {
        reported_ = true;
        ReplayCheck shown;
        shown.result = {player_.Result()->Score, player_.Result()->Level, player_.Result()->Walls, player_.Result()->Seconds};
        std::cout << shown.Line() << '\n';
    }
    return true;
}

void ReplayViewer::PlayDueFrames() {
    int played = 0;
    while (!paused_ && next_ < replay_.Frames.size() && !player_.RunEnded() && due_ >= replay_.Frames[next_] &&
           played < MostFramesATurn) {
        due_ -= replay_.Frames[next_];
        engine_->Frame(replay_.Frames[next_]);
        ++next_;
        ++played;
        ReadKeys();  // each frame's keys: the next frame forgets them
    }
    if (played == MostFramesATurn) due_ = 0.0;
    // Nothing due (paused, ended, or a slow recording on a fast display): the window stays alive.
    if (played == 0) {
        engine_->Idle();
        ReadKeys();
        SDL_Delay(4);
    }
}

void ReplayViewer::ReadKeys() {
    if (Input::GetKeyDown(Key::P) || Input::GetKeyDown(Key::Space)) paused_ = !paused_;
    if (Input::GetKeyDown(Key::Right)) speed_ = speed_ == 1.0 ? 2.0 : 1.0;
    if (Input::GetKeyDown(Key::Escape)) Application::Quit();
}

int ReplayViewer::Finish() {
    if (!player_.Parted().empty()) {
        std::cerr << "zandoro: the replay came out differently: " << player_.Parted() << '\n';
        return 1;
    }
    return 0;
}
