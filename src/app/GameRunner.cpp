#include "app/GameRunner.h"

#include <iostream>
#include <random>
#include <sstream>

#include "engine/runtime/Application.h"
#include "engine/runtime/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "objectfiles/AtomicFileWriter.h"
#include "persistence/Scores.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayShelf.h"
#include "rules/DailyRun.h"
#include "gamescene/GameScene.h"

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
    : options_(options), remembered_(options) {
    if (options.script) script_ = ScriptDriver::FromFile(*options.script);  // throws on a bad script
    if (options.seed) Random::Seed(*options.seed);
    if (options.headless) Log::SetQuiet(true);
    // The player models draw their own numbers, so a model's taps leave the game's draws alone.
    playerSeed_ = options.seed ? *options.seed : std::random_device{}();
    if (options.autoplay) SetAutoplayModel(options.autoplayModel.empty() ? "perfect" : options.autoplayModel);
    engine_ = std::make_unique<Engine>(remembered_.ApplyTo(ToEngineOptions(options)));
    remembered_.ApplyMute();  // before the scene is built: its controller shows the right button
    engine_->SetBeforeFrame([this] { BeforeFrame(); });
    engine_->SetStageHook([this](Time::Stage stage) {
        if (stage == Time::Stage::Ui) tape_.FrameBegan(Time::UnscaledDeltaTime());
    });
    tape_.OnFinished([this](const Replay& replay, const RunEnd& end) { Keep(replay, end); });
    if (scenes.empty()) scenes.push_back(GameScene::Builder(&tape_, true, options.daily ? options.dailyDay.value_or(DailyRun::Today()) : 0));
    engine_->Start(std::move(scenes));
}

GameRunner::~GameRunner() = default;

int GameRunner::Run() {
    return MainLoop::Run([this] { return NextFrame(); }, [this] { return Finish(); });
}

bool GameRunner::NextFrame() {
    if (quit_ || Application::QuitRequested()) return false;
    if (script_ && script_->CurrentState() == ScriptDriver::State::Failed) return false;
    if (options_.headless) {
        if (options_.seconds && Time::GameTime() + 1e-9 >= *options_.seconds) return false;
        // A headless run ends with its script, or at --seconds if that comes first; without
        // either it ends at once.
        if (script_ && script_->CurrentState() == ScriptDriver::State::Finished) return false;
        if (!script_ && !options_.seconds) return false;
    }
    engine_->Frame();
    return true;
}

int GameRunner::Finish() {
    // However the program ends, a run under way or just lost is entered into the table.
    Application::NotifyLeave();
    remembered_.SaveFinal(*engine_);
    if (options_.headless && (autoplay_ || bot_.RunsStarted() > 0)) {
        for (const RunRecorder::Run& run : recorder_.Finished())
            std::cerr << "autoplay-run: " << RunRecorder::Describe(run) << '\n';
        std::cerr << "autoplay: runs=" << bot_.RunsStarted() << " walls=" << bot_.WallsCleared()
                  << " first-run-walls=" << bot_.FirstRunWalls() << " game-seconds=" << Time::GameTime() << '\n';
    }
    if (script_ && script_->CurrentState() == ScriptDriver::State::Failed) {
        std::cerr << script_->Error() << '\n';
        return 1;
    }
    return 0;
}

void GameRunner::BeforeFrame() {
    remembered_.Watch(*engine_);
    if (script_ && script_->CurrentState() == ScriptDriver::State::Running) script_->Step(*this, std::cout);
    if (autoplay_) {
        tape_.PlayedBy(botName_);
        bot_.BeforeFrame(engine_->GetScene());
    }
    if (autoplay_ || bot_.RunsStarted() > 0) recorder_.Observe(engine_->GetScene(), Time::GameTime());
}

void GameRunner::SetAutoplay(bool on) {
    autoplay_ = on;
    if (botName_.empty()) botName_ = "bot";  // the plain bot, unless the command line named a model
}

void GameRunner::SetAutoplayModel(const std::string& model) {
    autoplay_ = true;
    const auto found = PlayerModel::Find(model);
    botName_ = found ? "bot:" + model : "bot";
    bot_.SetPlayer(found ? std::optional<HumanPlayer>(HumanPlayer(*found, playerSeed_)) : std::nullopt);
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
    if (!options_.record) return;
    try {
        Orvane::AtomicFileWriter file(*options_.record);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    } catch (const std::exception& e) {
        std::cerr << "zandoro: the replay was not written to " << *options_.record << ": " << e.what() << '\n';
    }
}

double GameRunner::Now() const { return Time::UnscaledTime(); }

int GameRunner::ActiveState(const std::string& path) const {
    const SceneObject* object = engine_->GetScene().Find(path);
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
        engine_->Screenshot(file);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void GameRunner::Quit() { quit_ = true; }

std::string GameRunner::Click(const std::string& path) {
    SceneObject* object = engine_->GetScene().Find(path);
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
    SceneObject* object = engine_->GetScene().Find(path);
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
    const SceneObject* object = engine_->GetScene().Find(path);
    if (!object) {
        error = "no object at " + ScriptDriver::Echo(path);
        return {};
    }
    std::string text;
    if (const auto* label = object->GetComponentInChildren<Label>()) text = label->Text();
    else if (const auto* field = object->GetComponent<InputField>()) text = field->Text();
    std::string line = path + " active=" + (object->IsActive() ? "1" : "0") + " text=" + text;
    // One line per object: line breaks inside a label print as \n.
    std::string flat;
    for (char c : line) {
        if (c == '\n') flat += "\\n";
        else if (c != '\r') flat += c;
    }
    return flat;
}
