// GameRunner: runs the program as the command line asked — a window or headless, with an
// optional script and the autoplay bot — and answers the script's commands (ScriptHost).
// Exit status: 0 for a normal end, 1 when a script command failed. Headless runs with the bot
// print the figures of every finished run ("autoplay-run: ...") and of the bot at the end.
// It keeps the replays of the table's rows for the screens (ReplayBook): watching one swaps the
// game scene for the replay's, played at its own pace (the wall clock in a window and the page,
// the simulated display headless), and leaving it rebuilds the game scene where the player was.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/RememberedSettings.h"
#include "app/ReplayWatch.h"
#include "app/RunRecorder.h"
#include "app/ScriptDriver.h"
#include "app/ScriptHost.h"
#include "engine/runtime/Engine.h"
#include "game/ReplayBook.h"
#include "replay/ReplayRecorder.h"

class GameRunner : public ScriptHost, public ReplayBook {
  public:
    // No scenes: the game scene, every run of it on the runner's tape.
    GameRunner(const CommandLineOptions& options, std::vector<ZEngine::Scene::Builder> scenes);
    ~GameRunner() override;

    // Runs until quit, the end of --seconds (headless), the end of a headless script, or a
    // failing script command. Returns the exit status (in a browser the page's frames run it
    // and it does not return).
    int Run();
    ZEngine::Engine& GetEngine() { return *Engine_; }
    const AutoplayBot& Bot() const { return Bot_; }
    const RunRecorder& Runs() const { return Recorder_; }
    const ReplayRecorder& Tape() const { return Tape_; }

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

    // ReplayBook
    bool HasReplay(std::size_t rank) const override;
    void Watch(std::size_t rank, const Return& from) override;
    // The replay being watched, if any.
    const ReplayWatch* Watching() const { return Watch_.get(); }

  private:
    // The kept replay of the table's row at rank, when this build can play it.
    static std::optional<Replay> Shelved(std::size_t rank);
    // One turn of a watched replay: false once the program is to end.
    bool WatchTurn();
    void LeaveWatch();
    void BeforeFrame();
    // Keeps a finished run's replay beside the table when the run entered it (a run entered on
    // leaving too), hands it to the world table, and writes one that ended by itself where
    // --record asked.
    void Keep(const Replay& replay, const RunEnd& end);
    // One turn of the loop: false once the run is over.
    bool NextFrame();
    // Prints the bot's summary and the script's error; returns the exit status.
    int Finish();

    CommandLineOptions Options_;
    RememberedSettings Remembered_;
    std::unique_ptr<ZEngine::Engine> Engine_;
    std::optional<ScriptDriver> Script_;
    AutoplayBot Bot_;
    RunRecorder Recorder_;
    ReplayRecorder Tape_;
    std::string BotName_;           // how the tape marks the bot's runs
    std::uint64_t PlayerSeed_ = 0;  // the seed of the bot's player models
    bool Autoplay_ = false;
    bool Quit_ = false;
    ZEngine::Scene::Builder GameBuilder_;  // the game scene, where watching returns; none for given scenes
    std::unique_ptr<ReplayWatch> Watch_;   // the replay being watched
    unsigned long long WatchClock_ = 0;    // SDL performance counter at the last watched turn
    double IdleSeconds_ = 0.0;             // real time of watched turns that ran no frame
};
