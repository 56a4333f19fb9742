#include "app/RememberedSettings.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/render/Renderer.h"

using namespace ZEngine;

RememberedSettings::RememberedSettings(const CommandLineOptions& options)
    : options_(options), saved_(PlayerSettings::Load()) {}

EngineOptions RememberedSettings::ApplyTo(EngineOptions engine) const {
    if (options_.headless) return engine;
    if (!options_.sizeGiven) {
        engine.width = saved_.WindowWidth;
        engine.height = saved_.WindowHeight;
        engine.positioned = saved_.HasWindowPosition();
        engine.x = saved_.WindowX;
        engine.y = saved_.WindowY;
    }
    engine.fullscreen = options_.fullscreen || saved_.Fullscreen;
    return engine;
}

void RememberedSettings::ApplyMute() const {
    if (saved_.Muted) AudioListener::SetVolume(0.0f);
}

PlayerSettings RememberedSettings::Current(Engine& engine, bool withPlacement) const {
    PlayerSettings now = saved_;
    now.Muted = AudioListener::Volume() == 0.0f;
    const Renderer* renderer = engine.GetRenderer();
    if (!renderer || !renderer->IsWindowed()) return now;
    now.Fullscreen = renderer->IsFullscreen();
    if (!withPlacement) return now;
    if (const auto placement = renderer->Placement()) {
        // A window shrunk below what a start accepts is remembered at the smallest size it accepts.
        now.WindowWidth = std::clamp(placement->width, PlayerSettings::MinWindowSide, PlayerSettings::MaxWindowSide);
        now.WindowHeight = std::clamp(placement->height, PlayerSettings::MinWindowSide, PlayerSettings::MaxWindowSide);
        now.WindowX = placement->placed ? placement->x : PlayerSettings::NoPosition;
        now.WindowY = placement->placed ? placement->y : PlayerSettings::NoPosition;
    }
    return now;
}

void RememberedSettings::Watch(Engine& engine) { SaveIfChanged(Current(engine, false)); }

void RememberedSettings::SaveFinal(Engine& engine) { SaveIfChanged(Current(engine, true)); }

void RememberedSettings::SaveIfChanged(const PlayerSettings& now) {
    if (now == saved_) return;
    PlayerSettings::Save(now);
    saved_ = now;
}
