// ReplayViewer: a replay watched in a window. The run plays at its own pace, its recorded frame
// lengths set against the wall clock: p or space pauses and resumes, the right arrow switches
// between double and normal speed, escape or closing the window leaves. The scene's own controls change nothing
// of the run, which takes its input from the tape alone; once it has ended, the game-over screen
// stays until the player leaves, and the result is printed as --replay prints it headless.
#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "engine/runtime/Engine.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"

class GameControl;

class ReplayViewer {
public:
    ReplayViewer(const CommandLineOptions& options, Replay replay);
    // Plays until the player leaves; returns 0, or 1 when the run came out differently.
    int Run();

private:
    // One turn of the window's loop: false once the player has left.
    bool Turn();
    void ReadKeys();
    void PlayDueFrames();
    int Finish();

    Replay replay_;
    ReplayPlayer player_;
    std::unique_ptr<ZEngine::Engine> engine_;
    GameControl* control_ = nullptr;
    std::uint32_t next_ = 0;    // the next recorded frame
    double due_ = 0.0;          // recorded seconds owed to the picture
    double speed_ = 1.0;
    bool paused_ = false;
    bool reported_ = false;
    unsigned long long lastCounter_ = 0;
};
