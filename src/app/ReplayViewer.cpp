/*
 * Drives a ReplayWatch from the window's loop. The constructor joins engine, scene and watch; Run
 * measures real time and hands it to Turn, which advances the replay and prints the result once.
 * Finish turns any difference from the recording into the exit code.
 */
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

ReplayViewer::ReplayViewer(const CommandLineOptions& options, Replay replay) : Watch_(std::move(replay)) {
    EngineOptions e;
    e.width = options.width;
    e.height = options.height;
    e.fullscreen = options.fullscreen;
    Engine_ = std::make_unique<Engine>(e);
    // Start comes before Attach, which needs the GameControl of the scene just built. The hooks
    // are set before Run plays the first frame.
    Engine_->Start({WatchScene(Watch_)});
    Watch_.Attach(*Engine_->GetScene().FindComponent<GameControl>());
    Engine_->SetStageHook([this](Time::Stage stage) { Watch_.AtStage(stage); });
    Engine_->SetBeforeFrame([this] { Watch_.BeforeFrame(); });
}

int ReplayViewer::Run() {
    // Taken just before the loop, so time spent building the scene is not counted as the first
    // turn's elapsed time.
    LastCounter_ = SDL_GetPerformanceCounter();
    return MainLoop::Run(
        [this] {
            const auto now = SDL_GetPerformanceCounter();
            const double elapsed =
                static_cast<double>(now - LastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
            LastCounter_ = now;
            // An unchanged frame number after Turn shows that nothing was played, and the loop
            // then sleeps briefly instead of spinning.
            const auto before = Watch_.NextFrame();
            const bool going = Turn(elapsed);
            // Nothing due (paused, ended, or a slow recording on a fast display): the window stays alive.
            if (going && Watch_.NextFrame() == before) SDL_Delay(4);
            return going;
        },
        [this] { return Finish(); });
}

bool ReplayViewer::Turn(double elapsed) {
    if (Application::QuitRequested()) return false;
    Watch_.Turn(*Engine_, elapsed);
    if (!Reported_ && Watch_.Ended()) {
        Reported_ = true;
        const auto& end = *Watch_.Player().Result();
        ReplayCheck shown;
        shown.result = {end.Score, end.Level, end.Walls, end.Seconds};
        std::cout << shown.Line() << '\n';
    }
    return !Watch_.Left();
}

int ReplayViewer::Finish() {
    if (!Watch_.Player().Parted().empty()) {
        std::cerr << "zandoro: the replay came out differently: " << Watch_.Player().Parted() << '\n';
        return 1;
    }
    return 0;
}
