/*
 * Keeps one copy of the stored settings, Saved_, and measures everything against it. ApplyTo and
 * ApplyMute push it into the engine at start; Current reads the engine back, and SaveIfChanged
 * writes only when the two differ.
 */
#include "app/RememberedSettings.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/render/Renderer.h"

using namespace ZEngine;

RememberedSettings::RememberedSettings(const CommandLineOptions& options)
    : Options_(options), Saved_(PlayerSettings::Load()) {}

EngineOptions RememberedSettings::ApplyTo(EngineOptions engine) const {
    if (Options_.headless) return engine;
    if (!Options_.sizeGiven) {
        engine.width = Saved_.WindowWidth;
        engine.height = Saved_.WindowHeight;
        engine.positioned = Saved_.HasWindowPosition();
        engine.x = Saved_.WindowX;
        engine.y = Saved_.WindowY;
    }
    engine.fullscreen = Options_.fullscreen || Saved_.Fullscreen;
    return engine;
}

void RememberedSettings::ApplyMute() const {
    if (Saved_.Muted) AudioListener::SetVolume(0.0f);
}

PlayerSettings RememberedSettings::Current(Engine& engine, bool withPlacement) const {
    // Starting from the stored values means whatever cannot be read now, such as the window in a
    // headless run, is written back unchanged.
    PlayerSettings now = Saved_;
    now.Muted = AudioListener::Volume() == 0.0f;
    const Renderer* renderer = engine.GetRenderer();
    if (!renderer || !renderer->IsWindowed()) return now;
    now.Fullscreen = renderer->IsFullscreen();
    // Watch stops here, so dragging or resizing the window does not cause a write every frame.
    if (!withPlacement) return now;
    if (const auto placement = renderer->Placement()) {
        // A window shrunk below what a start accepts is remembered at the smallest size it accepts.
        now.WindowWidth =
            std::clamp(placement->width, PlayerSettings::MinWindowSide, PlayerSettings::MaxWindowSide);
        now.WindowHeight =
            std::clamp(placement->height, PlayerSettings::MinWindowSide, PlayerSettings::MaxWindowSide);
        // Coordinates count only when the placement says so; otherwise NoPosition replaces them.
        now.WindowX = placement->placed ? placement->x : PlayerSettings::NoPosition;
        now.WindowY = placement->placed ? placement->y : PlayerSettings::NoPosition;
    }
    return now;
}

void RememberedSettings::Watch(Engine& engine) { SaveIfChanged(Current(engine, false)); }

void RememberedSettings::SaveFinal(Engine& engine) { SaveIfChanged(Current(engine, true)); }

void RememberedSettings::SaveIfChanged(const PlayerSettings& now) {
    if (now == Saved_) return;
    PlayerSettings::Save(now);
    // Without this the next frame would differ again and save again.
    Saved_ = now;
}
