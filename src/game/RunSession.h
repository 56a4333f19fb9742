// RunSession: what the game keeps from one scene to the next while the program runs. The scene's
// builder owns it and hands it to each controller it makes; a new builder (a new program, a new
// engine in a test) starts a new session.
#pragma once

#include <optional>

#include "game/ReplayBook.h"

class RunTape;

struct RunSession {
    // Set when a run begins; never cleared. A controller that finds it set on its first frame
    // begins a run at once instead of showing the start screen.
    bool GameStarted = false;
    // Where each run's inputs are recorded, or where a replay takes them from; none: neither.
    RunTape* Tape = nullptr;
    // False for a replay played to check it: its run reads and enters no score table.
    bool KeepsTable = true;
    // The next scene's run is the daily run of this UTC day (YYYYMMDD); 0: an ordinary run.
    // The tape seeds it and clears it.
    unsigned NextDay = 0;
    // The day of this scene's run when it is a daily run (set by the tape); 0 otherwise.
    unsigned Day = 0;
    // The replays of the table's rows, where the player may watch them; none: no watching (a
    // replay's own scene).
    ReplayBook* Replays = nullptr;
    // Set before the scene is rebuilt after watching a replay: the new scene opens here instead
    // of the start screen or a new run. The screen that reopens clears it.
    std::optional<ReplayBook::Return> Reopen;
};
