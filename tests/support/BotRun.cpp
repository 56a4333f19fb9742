/*
 * Turns a BotRun's settings into the options of a headless autoplay run, plays it in a GameRunner
 * and returns the exit status with the tape's last run.
 */
#include "support/BotRun.h"

#include <filesystem>

#include "app/GameRunner.h"
#include "engine/runtime/Settings.h"

CommandLineOptions BotRun::Options() const {
    CommandLineOptions options;
    options.headless = true;
    options.autoplay = true;
    options.autoplayModel = model;
    options.seed = seed;
    options.seconds = seconds;
    options.frameRate = frameRate;
    options.unevenFrames = unevenFrames;
    options.dataDir = dataDir;
    return options;
}

BotRun::Played BotRun::Play() const {
    std::filesystem::create_directories(dataDir);
    // Set before the runner is made, and not put back afterwards: later code in the process still
    // sees dataDir.
    ZEngine::Settings::SetDataDirectoryOverride(dataDir);
    GameRunner runner(Options(), {});
    Played played;
    played.status = runner.Run();
    played.lastRun = runner.Tape().Last();
    return played;
}
