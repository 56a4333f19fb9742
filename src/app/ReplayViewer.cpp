#include "app/ReplayViewer.h"

#include <SDL.h>

#include <iostream>

#include "app/WatchControls.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainLoop.h"
#include "game/GameControl.h"
#include "gamescene/GameScene.h"
#include "replay/ReplayCheck.h"

using namespace ZEngine;

ReplayViewer::ReplayViewer(const CommandLineOptions& options, Replay replay) : watch_(std::move(replay)) {
    EngineOptions e;
    e.width = options.width;
    e.height = options.height;
    e.fullscreen = options.fullscreen;
    engine_ = std::make_unique<Engine>(e);
    engine_->Start({WatchScene(watch_)});
    watch_.Attach(*engine_->GetScene().FindComponent<GameControl>());
    engine_->SetStageHook([this](Time::Stage stage) { watch_.AtStage(stage); });
    engine_->SetBeforeFrame([this] { watch_.BeforeFrame(); });
}

int ReplayViewer::Run() {
    lastCounter_ = SDL_GetPerformanceCounter();
    return MainLoop::Run(
        [this] {
            const auto now = SDL_GetPerformanceCounter();
            const double elapsed =
                static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
            lastCounter_ = now;
            const auto before = watch_.NextFrame();
            const bool going = Turn(elapsed);
            // Nothing due (paused, ended, or a slow recording on a fast display): the window stays alive.
            if (going && watch_.NextFrame() == before) SDL_Delay(4);
            return going;
        },
        [this] { return Finish(); });
}

bool ReplayViewer::Turn(double elapsed) {
    if (Application::QuitRequested()) return false;
    watch_.Turn(*engine_, elapsed);
    if (!reported_ && watch_.Ended()) {
        reported_ = true;
        const auto& end = *watch_.Player().Result();
        ReplayCheck shown;
        shown.result = {end.Score, end.Level, end.Walls, end.Seconds};
        std::cout << shown.Line() << '\n';
    }
    return !watch_.Left();
}

int ReplayViewer::Finish() {
    if (!watch_.Player().Parted().empty()) {
        std::cerr << "zandoro: the replay came out differently: " << watch_.Player().Parted() << '\n';
        return 1;
    }
    return 0;
}
