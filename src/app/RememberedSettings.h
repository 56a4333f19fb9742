// RememberedSettings: carries the player's settings (mute, fullscreen, window size and place)
// from one start of the game to the next through the settings file.
//
// At start the stored settings fill in what the command line left open (--width/--height and
// --fullscreen win) and mute the game before its scene is built. While the game runs, a change of
// mute or fullscreen is saved at once, so a killed game keeps it too; at the end the window's
// size and place are saved as well. Headless runs keep mute but never touch the stored window.
// Nothing is written while nothing changed.
#pragma once

#include "app/CommandLine.h"
#include "engine/runtime/Engine.h"
#include "persistence/PlayerSettings.h"

class RememberedSettings {
  public:
    // Loads the settings file (defaults and a warning when it is damaged).
    explicit RememberedSettings(const CommandLineOptions& options);

    // The engine's options: the command line's, with the stored ones where it said nothing.
    ZEngine::EngineOptions ApplyTo(ZEngine::EngineOptions engine) const;
    // Mutes the game when it was muted last time; call once the engine has started its audio.
    void ApplyMute() const;
    // Once a frame: saves when mute or fullscreen changed. Allocates nothing otherwise.
    void Watch(ZEngine::Engine& engine);
    // At the end: saves the final state, window placement included.
    void SaveFinal(ZEngine::Engine& engine);

  private:
    PlayerSettings Current(ZEngine::Engine& engine, bool withPlacement) const;
    void SaveIfChanged(const PlayerSettings& now);

    CommandLineOptions Options_;
    PlayerSettings Saved_;  // what the file holds now (or the defaults)
};
