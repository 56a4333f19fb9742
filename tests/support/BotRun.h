// BotRun: one headless program run with a player model at the controls, as
//   zandoro --headless --autoplay MODEL --seed SEED [--seconds S] --frame-rate RATE [--uneven-frames]
// plays it (without --seconds it ends with a script the caller adds), on a data directory the caller chose
// (made when missing, left as it is otherwise: a caller that wants no table yet empties it first). The tests
// assert on what it returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "replay/Replay.h"

struct BotRun {
    struct Played {
        int status = 0;                 // the program's exit status
        std::optional<Replay> lastRun;  // the last run that ended by itself; empty when none did
    };

    std::string model = "casual";
    std::uint64_t seed = 1;
    std::optional<double> seconds = 60.0;
    double frameRate = 60.0;
    bool unevenFrames = false;
    std::string dataDir;

    // The command line's options for this run (a caller may add a script before running them).
    CommandLineOptions Options() const;
    // Points the engine's data directory at dataDir and plays the run to its end.
    Played Play() const;
};
