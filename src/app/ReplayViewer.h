// ReplayViewer: a replay watched in a window of its own (--replay without --headless). The run
// plays at its own pace, its recorded frame lengths set against the wall clock, with the
// controls of ReplayWatch; escape or closing the window leaves. Once the run has ended the
// game-over screen stays until the player leaves, and the result is printed as --replay prints
// it headless.
#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/ReplayWatch.h"
#include "engine/runtime/Engine.h"
#include "replay/Replay.h"

class ReplayViewer {
  public:
    ReplayViewer(const CommandLineOptions& options, Replay replay);
    // Plays until the player leaves; returns 0, or 1 when the run came out differently.
    int Run();
    // One turn of the window's loop, elapsed real seconds after the last: false once the player
    // has left (Run calls it with the clock's time; tests call it with their own).
    bool Turn(double elapsed);
    const ReplayWatch& Watch() const { return Watch_; }
    // 0, or 1 when the run came out differently (saying where on standard error).
    int Finish();

  private:
    ReplayWatch Watch_;
    std::unique_ptr<ZEngine::Engine> Engine_;
    bool Reported_ = false;
    unsigned long long LastCounter_ = 0;
};
