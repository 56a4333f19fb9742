// GameRunner: runs the program as the command line asked — a window or headless, with an
// optional script and the autoplay bot — and answers the script's commands (ScriptHost).
// Exit status: 0 for a normal end, 1 when a script command failed. Headless runs with the bot
// print the figures of every finished run ("autoplay-run: ...") and of the bot at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/RememberedSettings.h"
#include "app/RunRecorder.h"
#include "app/ScriptDriver.h"
#include "app/ScriptHost.h"
#include "engine/runtime/Engine.h"
#include "replay/ReplayRecorder.h"

class GameRunner : public ScriptHost {
public:
    // No scenes: the game scene, every run of it on the runner's tape.
    GameRunner(const CommandLineOptions& options, std::vector<ZEngine::Scene::Builder> scenes);
    ~GameRunner() override;

    // Runs until quit, the end of --seconds (headless), the end of a headless script, or a
    // failing script command. Returns the exit status (in a browser the page's frames run it
    // and it does not return).
    int Run();
    ZEngine::Engine& GetEngine() { return *engine_; }
    const AutoplayBot& Bot() const { return bot_; }
    const RunRecorder& Runs() const { return recorder_; }
    const ReplayRecorder& Tape() const { return tape_; }

    // ScriptHost
    double Now() const override;
    int ActiveState(const std::string& path) const override;
    std::string Tap(double x, double y) override;
    void TapCentre() override;
    std::string Click(const std::string& path) override;
    std::string Type(const std::string& path, const std::string& text) override;
    std::string Key(const std::string& name) override;
    void SetAutoplay(bool on) override;
    void SetAutoplayModel(const std::string& model) override;
    std::string Describe(const std::string& path, std::string& error) const override;
    std::string Screenshot(const std::string& file) override;
    void Quit() override;

private:
    void BeforeFrame();
    // Keeps a finished run's replay beside the table when the run entered it, and writes it
    // where --record asked.
    void Keep(const Replay& replay, const RunEnd& end);
    // One turn of the loop: false once the run is over.
    bool NextFrame();
    // Prints the bot's summary and the script's error; returns the exit status.
    int Finish();

    CommandLineOptions options_;
    RememberedSettings remembered_;
    std::unique_ptr<ZEngine::Engine> engine_;
    std::optional<ScriptDriver> script_;
    AutoplayBot bot_;
    RunRecorder recorder_;
    ReplayRecorder tape_;
    std::string botName_;  // how the tape marks the bot's runs
    std::uint64_t playerSeed_ = 0;  // the seed of the bot's player models
    bool autoplay_ = false;
    bool quit_ = false;
};
