// The zandoro command line:
//   zandoro [--headless] [--script FILE] [--autoplay [MODEL]] [--seed N] [--seconds S]
//           [--width W --height H] [--frame-rate HZ] [--uneven-frames] [--fullscreen] [--data-dir DIR]
//           [--print-scores] [--demo] [--replay FILE] [--record FILE] [--daily [DAY]] [--version] [--help]
// A bad command line gets a message on standard error and exit status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct CommandLineOptions {
    bool headless = false;
    std::optional<std::string> script;
    bool autoplay = false;
    std::string autoplayModel;  // a player model for the bot (PlayerModel); empty or "perfect": none
    std::optional<std::uint64_t> seed;
    std::optional<double> seconds;  // headless: end after this much game time
    int width = 1280;
    int height = 720;
    double frameRate = 60.0;    // headless: refreshes per second of the simulated display
    bool unevenFrames = false;  // headless: frames of uneven length around 1 / frameRate
    bool fullscreen = false;
    bool sizeGiven = false;  // --width and --height were given (they win over the stored size)
    std::optional<std::string> dataDir;
    bool printScores = false;
    bool demo = false;                  // the engine's demonstration scene instead of the game
    std::optional<std::string> replay;  // a replay file to play (headless: to check)
    std::optional<std::string> record;  // where each finished run's replay is written
    bool daily = false;                 // the first run is a daily run
    std::optional<unsigned> dailyDay;   // of this day (YYYYMMDD); none: today
};

struct CommandLineResult {
    std::optional<CommandLineOptions> options;  // empty: exit with exitCode
    int exitCode = 0;
};

// Parses argv; --help and --version print and give exit code 0, errors give 2.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);
