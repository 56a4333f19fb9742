#include "app/GameRunner.h"

#include <SDL.h>

#include <iostream>
#include <random>
#include <sstream>

#include "app/WatchControls.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RegularFile.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainLoop.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/GameControl.h"
#include "game/RunSession.h"
#include "gamescene/GameScene.h"
#include "objectfiles/AtomicFileWriter.h"
#include "persistence/Scores.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayShelf.h"
#include "rules/DailyRun.h"
#include "worldtable/WorldTableClient.h"

using namespace ZEngine;

namespace {
EngineOptions ToEngineOptions(const CommandLineOptions& o) {
    EngineOptions e;
    e.headless = o.headless;
    e.width = o.width;
    e.height = o.height;
    e.fullscreen = o.fullscreen;
    e.render = !o.headless;
    e.frameRate = static_cast<float>(o.frameRate);
    e.unevenFrames = o.unevenFrames;
    e.unevenSeed = static_cast<std::uint32_t>(o.seed.value_or(0));
    e.frameLogMotionOf = GameScene::GroundTilePath;
    return e;
}
}  // namespace

GameRunner::GameRunner(const CommandLineOptions& options, std::vector<Scene::Builder> scenes)
    : Options_(options), Remembered_(options) {
    if (options.script) Script_ = ScriptDriver::FromFile(*options.script);  // throws on a bad script
    if (options.seed) Random::Seed(*options.seed);
    if (options.headless) Log::SetQuiet(true);
    // The game's own directory is there, private, from the start, before anything is written.
    try {
        Application::PersistentDataPath();
    } catch (const std::exception& e) {
        Log::Warning(e.what());  // each save then says what it could not do
    }
    // The player models draw their own numbers, so a model's taps leave the game's draws alone.
    PlayerSeed_ = options.seed ? *options.seed : std::random_device{}();
    if (options.autoplay) SetAutoplayModel(options.autoplayModel.empty() ? "perfect" : options.autoplayModel);
    Engine_ = std::make_unique<Engine>(Remembered_.ApplyTo(ToEngineOptions(options)));
    Remembered_.ApplyMute();  // before the scene is built: its controller shows the right button
    Engine_->SetBeforeFrame([this] { BeforeFrame(); });
    Engine_->SetStageHook([this](Time::Stage stage) {
        if (Watch_)
            Watch_->AtStage(stage);
        else if (stage == Time::Stage::Ui)
            Tape_.FrameBegan(Time::UnscaledDeltaTime());
    });
    Tape_.OnFinished([this](const Replay& replay, const RunEnd& end) { Keep(replay, end); });
    // A run ticket lets the world table weigh a run against the real clock; headless runs play
    // faster than it, so they take none.
    if (!options.headless) Tape_.OnStarted([] { WorldTableClient::Instance().RunStarted(); });
    if (scenes.empty()) {
        GameBuilder_ = GameScene::Builder(
            &Tape_, true, options.daily ? options.dailyDay.value_or(DailyRun::Today()) : 0, this);
        scenes.push_back(GameBuilder_);
    }
    Engine_->Start(std::move(scenes));
}

GameRunner::~GameRunner() = default;

int GameRunner::Run() {
    return MainLoop::Run([this] { return NextFrame(); }, [this] { return Finish(); });
}

bool GameRunner::NextFrame() {
    if (Watch_) return WatchTurn();
    if (Quit_ || Application::QuitRequested()) return false;
    if (Script_ && Script_->CurrentState() == ScriptDriver::State::Failed) return false;
    if (Options_.headless) {
        if (Options_.seconds && Time::GameTime() + 1e-9 >= *Options_.seconds) return false;
        // A headless run ends with its script, or at --seconds if that comes first; without
        // either it ends at once.
        if (Script_ && Script_->CurrentState() == ScriptDriver::State::Finished) return false;
        if (!Script_ && !Options_.seconds) return false;
    }
    Engine_->Frame();
    return true;
}

int GameRunner::Finish() {
    // However the program ends, a run under way or just lost is entered into the table.
    Application::NotifyLeave();
    Remembered_.SaveFinal(*Engine_);
    if (Options_.headless && (Autoplay_ || Bot_.RunsStarted() > 0)) {
        for (const RunRecorder::Run& run : Recorder_.Finished())
            std::cerr << "autoplay-run: " << RunRecorder::Describe(run) << '\n';
        std::cerr << "autoplay: runs=" << Bot_.RunsStarted() << " walls=" << Bot_.WallsCleared()
                  << " first-run-walls=" << Bot_.FirstRunWalls() << " game-seconds=" << Time::GameTime()
                  << '\n';
    }
    if (Script_ && Script_->CurrentState() == ScriptDriver::State::Failed) {
        std::cerr << Script_->Error() << '\n';
        return 1;
    }
    return 0;
}

void GameRunner::BeforeFrame() {
    Remembered_.Watch(*Engine_);
    WorldTableClient::Instance().Update(Time::UnscaledTime());
    if (Script_ && Script_->CurrentState() == ScriptDriver::State::Running) Script_->Step(*this, std::cout);
    if (Watch_) {
        Watch_->BeforeFrame();
        return;
    }
    if (Autoplay_) {
        Tape_.PlayedBy(BotName_);
        Bot_.BeforeFrame(Engine_->GetScene());
    }
    if (Autoplay_ || Bot_.RunsStarted() > 0) Recorder_.Observe(Engine_->GetScene(), Time::GameTime());
}

void GameRunner::SetAutoplay(bool on) {
    Autoplay_ = on;
    if (BotName_.empty()) BotName_ = "bot";  // the plain bot, unless the command line named a model
}

void GameRunner::SetAutoplayModel(const std::string& model) {
    Autoplay_ = true;
    const auto found = PlayerModel::Find(model);
    BotName_ = found ? "bot:" + model : "bot";
    Bot_.SetPlayer(found ? std::optional<HumanPlayer>(HumanPlayer(*found, PlayerSeed_)) : std::nullopt);
}

void GameRunner::Keep(const Replay& replay, const RunEnd& end) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReplayFile::Write(replay);
    } catch (const ReplayFile::Error& e) {
        std::cerr << "zandoro: the run's replay cannot be written: " << e.what() << '\n';
        return;
    }
    // The table has been saved: its rows decide which replays stay beside it.
    if (end.ScoreAdded) ReplayShelf::Keep(bytes, end.Score, end.Level, Scores::Instance());
    WorldTableClient::Instance().RunFinished(bytes);
    // --record keeps the last run that ended by itself: a run cut short by leaving is only kept
    // beside the table.
    if (!Options_.record || end.Left) return;
    try {
        Orvane::AtomicFileWriter file(*Options_.record);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    } catch (const std::exception& e) {
        std::cerr << "zandoro: the replay was not written to " << *Options_.record << ": " << e.what()
                  << '\n';
    }
}

double GameRunner::Now() const { return Time::UnscaledTime() + IdleSeconds_; }

int GameRunner::ActiveState(const std::string& path) const {
    const SceneObject* object = Engine_->GetScene().Find(path);
    if (!object) return -1;
    return object->IsActive() ? 1 : 0;
}

// Script coordinates are screen pixels from the top-left corner, as in a screenshot.
std::string GameRunner::Tap(double x, double y) {
    const double width = Screen::Width();
    const double height = Screen::Height();
    if (!(x >= 0.0 && x < width && y >= 0.0 && y < height)) {
        std::ostringstream message;
        message << "tap: " << x << " " << y << " is off the " << width << "x" << height << " screen";
        return message.str();
    }
    Input::InjectTap(Screen::FromTopLeft({static_cast<float>(x), static_cast<float>(y)}));
    return {};
}

void GameRunner::TapCentre() { Tap(Screen::Width() * 0.5, Screen::Height() * 0.5); }

std::string GameRunner::Key(const std::string& name) {
    ::Key key{};
    if (!Input::KeyFromName(name, key)) return "unknown key: " + ScriptDriver::Echo(name);
    Input::InjectKey(key);
    return {};
}

std::string GameRunner::Screenshot(const std::string& file) {
    try {
        Engine_->Screenshot(file);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void GameRunner::Quit() { Quit_ = true; }

std::string GameRunner::Click(const std::string& path) {
    SceneObject* object = Engine_->GetScene().Find(path);
    if (!object) return "no object at " + ScriptDriver::Echo(path);
    auto* button = object->GetComponent<Button>();
    if (!button) return ScriptDriver::Echo(path) + " is not a button";
    EventSystem* events = EventSystem::Current();
    if (!events) return "the scene has no event system";
    try {
        events->Click(*button);
    } catch (const std::exception& e) {
        return ScriptDriver::Echo(path) + ": " + e.what();
    }
    return {};
}

std::string GameRunner::Type(const std::string& path, const std::string& text) {
    SceneObject* object = Engine_->GetScene().Find(path);
    if (!object) return "no object at " + ScriptDriver::Echo(path);
    auto* field = object->GetComponent<InputField>();
    if (!field) return ScriptDriver::Echo(path) + " is not an input field";
    EventSystem* events = EventSystem::Current();
    if (!events) return "the scene has no event system";
    try {
        events->Type(*field, text);
    } catch (const std::exception& e) {
        return ScriptDriver::Echo(path) + ": " + e.what();
    }
    return {};
}

std::string GameRunner::Describe(const std::string& path, std::string& error) const {
    const SceneObject* object = Engine_->GetScene().Find(path);
    if (!object) {
        error = "no object at " + ScriptDriver::Echo(path);
        return {};
    }
    std::string text;
    if (const auto* label = object->GetComponentInChildren<Label>())
        text = label->Text();
    else if (const auto* field = object->GetComponent<InputField>())
        text = field->Text();
    std::string line = path + " active=" + (object->IsActive() ? "1" : "0") + " text=" + text;
    // One line per object: line breaks inside a label print as \n.
    std::string flat;
    for (char c : line) {
        if (c == '\n')
            flat += "\\n";
        else if (c != '\r')
            flat += c;
    }
    return flat;
}

std::optional<Replay> GameRunner::Shelved(std::size_t rank) {
    const std::optional<std::string> path = ReplayShelf::FileOf(Scores::Instance(), rank);
    if (!path) return std::nullopt;
    try {
        const std::optional<std::string> bytes = RegularFile::Read(*path, ReplayFile::MaxFileBytes);
        if (!bytes) return std::nullopt;
        Replay replay =
            ReplayFile::Read({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
        // A replay of rules this build no longer plays would only part from its run.
        if (!ReplayCheck::RulesRefusal(replay).empty()) return std::nullopt;
        return replay;
    } catch (const std::exception& e) {
        Log::Warning("Replays: " + *path + ": " + e.what());
        return std::nullopt;
    }
}

bool GameRunner::HasReplay(std::size_t rank) const { return GameBuilder_ && Shelved(rank).has_value(); }

void GameRunner::Watch(std::size_t rank, const Return& from) {
    if (Watch_ || !GameBuilder_) return;
    std::optional<Replay> replay = Shelved(rank);
    if (!replay) return;
    Scene& scene = Engine_->GetScene();
    GameControl* control = scene.FindComponent<GameControl>();
    if (!control) return;
    control->Session->Reopen = from;
    Watch_ = std::make_unique<ReplayWatch>(std::move(*replay));
    // Built at the end of this frame; the watch takes the frames from the next turn on.
    scene.SetBuilders({GameBuilder_, WatchScene(*Watch_)});
    scene.LoadScene(1);
    WatchClock_ = SDL_GetPerformanceCounter();
}

bool GameRunner::WatchTurn() {
    if (Script_ && Script_->CurrentState() == ScriptDriver::State::Failed) return false;
    if (Quit_) return false;
    if (!Watch_->Attached()) {
        // Watching begins on the first turn after the replay's scene was built.
        if (GameControl* control = Engine_->GetScene().FindComponent<GameControl>()) Watch_->Attach(*control);
    }
    double elapsed = Engine_->FrameLength();
    if (!Options_.headless) {
        const auto now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - WatchClock_) / static_cast<double>(SDL_GetPerformanceFrequency());
        WatchClock_ = now;
    }
    const int played = Watch_->Turn(*Engine_, elapsed);
    if (played == 0) {
        // Paused or ended: no frame runs, yet the player's (and a script's) time goes on.
        IdleSeconds_ += elapsed;
        if (Script_ && Script_->CurrentState() == ScriptDriver::State::Running)
            Script_->Step(*this, std::cout);
    }
    if (Watch_->Left()) {
        // Escape on the replay's game-over screen asks the program to quit: here it only leaves.
        Application::ClearQuit();
        LeaveWatch();
        return true;
    }
    if (Application::QuitRequested()) return false;
    if (Options_.headless && Script_ && Script_->CurrentState() == ScriptDriver::State::Finished)
        return false;
#ifndef __EMSCRIPTEN__
    // Nothing due (paused, ended): the window only stays alive.
    if (!Options_.headless && played == 0) SDL_Delay(4);
#else
    (void)played;
#endif
    return true;
}

void GameRunner::LeaveWatch() {
    Scene& scene = Engine_->GetScene();
    scene.LoadScene(0);
    scene.ApplyPendingLoad();
    scene.SetBuilders({GameBuilder_});
    Watch_.reset();
}
