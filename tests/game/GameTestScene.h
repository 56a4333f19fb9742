// GameTestScene: the game's own scene (GameScene::Build), run headless (no picture, the null
// audio backend that keeps playback time), with what a test needs changed on top before anything
// in it is created: the controller's tuning, each pool's size and intervals (by default a quiet
// run: ingredients every 20 to 40 s, no tacos by themselves), the Taco Time jingle's length, a
// table to start from and extra scrollers. The same builder serves a scene reload. Frames are
// 1/60 s of unscaled time, as in every headless run.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../EngineTestScene.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Settings.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "game/RunCommands.h"
#include "game/RunDisplay.h"
#include "game/RunSession.h"
#include "game/ScreenFlow.h"
#include "gamescene/GameScene.h"
#include "persistence/Scores.h"
#include "presentation/Blinking.h"
#include "presentation/Dialogs.h"
#include "presentation/Extensions.h"
#include "presentation/ScoringText.h"
#include "screens/Restart.h"
#include "world/Explosion.h"
#include "world/RepeatingBackground.h"
#include "world/RunView.h"
#include "world/ScrollingObject.h"
#include "world/SpawnObject.h"
#include "world/SpawnPool.h"
#include "world/Target.h"
#include "world/Tell.h"
#include "world/Wall.h"
#include "world/WallTaco.h"

namespace gametest {

struct PoolTuning {
    int size = 3;
    float low = 5.0f;
    float high = 10.0f;
    float factor = 1.0f;
};

struct Tuning {
    // Applied to the controller once the scene is built, before it is created (debug switches, tuning).
    std::function<void(GameControl&)> control;
    PoolTuning items{3, 20.0f, 40.0f, 1.0f};  // the five ingredient pools
    PoolTuning tacos{3, 20.0f, 40.0f, 0.0f};
    PoolTuning tacoTimeTacos{3, 5.0f, 10.0f, 0.0f};
    PoolTuning walls{3, 2.0f, 3.0f, 1.0f};
    PoolTuning wallTacos{3, 1.0f, 1.0f, 0.0f};
    PoolTuning scoreTexts{4, 1.0f, 1.0f, 0.0f};
    float tacoTimeSoundSeconds = 1.2f;  // the Taco Time jingle before the Taco Time music
    // Rows put in the top-ten table before the scene is built: (level, score).
    std::vector<std::pair<int, int>> scores;
    // Extra scrolling objects (kinematic bodies that only scroll), for the benchmark's 40.
    int extraScrollers = 0;
};

// Default tuning with the controller tuned by fn.
inline Tuning WithControl(std::function<void(GameControl&)> fn) {
    Tuning t;
    t.control = std::move(fn);
    return t;
}

inline std::shared_ptr<const ZEngine::AudioClip> SilentClip(float seconds) {
    return ZEngine::AudioClip::Make(
        std::vector<float>(static_cast<std::size_t>(seconds * ZEngine::AudioClip::DefaultSampleRate), 0.0f));
}

inline std::shared_ptr<const ZEngine::Sprite> BoxSprite(float widthUnits, float heightUnits,
                                                        ZEngine::Color color) {
    ZEngine::SpriteImage image(static_cast<int>(widthUnits * 10.0f), static_cast<int>(heightUnits * 10.0f));
    image.Clear(color);
    return ZEngine::Sprite::Make(std::move(image), 10.0f);
}

// Builds the game's own scene, then changes what the tuning asks for before anything in it is
// created; every reload calls it again with the same tuning and session.
inline void BuildScene(ZEngine::Scene& scene, const Tuning& tuning, RunSession& session) {
    GameScene::Build(scene, session);
    GameControl& control = *scene.FindComponent<GameControl>();
    if (tuning.control) tuning.control(control);
    const std::pair<PoolSlot, const PoolTuning&> pools[] = {
        {PoolSlot::Lettuces, tuning.items},
        {PoolSlot::Tomatoes, tuning.items},
        {PoolSlot::Peppers, tuning.items},
        {PoolSlot::HotSauces, tuning.items},
        {PoolSlot::Cheeses, tuning.items},
        {PoolSlot::Tacos, tuning.tacos},
        {PoolSlot::TacoTimeTacos, tuning.tacoTimeTacos},
        {PoolSlot::Walls, tuning.walls},
        {PoolSlot::WallTacos, tuning.wallTacos},
        {PoolSlot::ScoreTexts, tuning.scoreTexts},
    };
    for (const auto& [slot, t] : pools) {
        SpawnPool& pool = control.Pools[slot];
        pool.PoolSize = t.size;
        pool.SpawnTimeLow = t.low;
        pool.SpawnTimeHigh = t.high;
        pool.SpawnTimeFactor = t.factor;
    }
    // A jingle of a known length, so that the Taco Time music's start can be timed.
    const auto jingle = SilentClip(tuning.tacoTimeSoundSeconds);
    control.Sounds.TacoTimeSounds.Items = {jingle, jingle};
    RunView& runView = control;
    for (int i = 0; i < tuning.extraScrollers; ++i) {
        ZEngine::SceneObject& o = scene.CreateObject("Scroller" + std::to_string(i));
        o.SetPosition({-40.0f, 10.0f + static_cast<float>(i)});
        o.AddComponent<ZEngine::RigidBody>(ZEngine::RigidBody::BodyType::Kinematic);
        o.AddComponent<ScrollingObject>().Run = &runView;
    }
}

// Runs on dataDir with no table stored there yet (a run before may have saved one).
inline void UseEmptyDataDirectory(const std::string& dataDir) {
    std::filesystem::remove(std::filesystem::path(dataDir) / "Scores.dat");
    scenetest::UseDataDirectoryAndSeed(dataDir, 12345);
}

class GameTestScene : public scenetest::EngineTestScene {
  public:
    explicit GameTestScene(Tuning tuning = {}) : Tuning_(std::move(tuning)) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("zandoro-game-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        DataDir_ = dir.string();
        UseEmptyDataDirectory(DataDir_);
        for (auto [level, score] : Tuning_.scores) Scores::Add(level, score);
        ZEngine::EngineOptions options;
        options.headless = true;
        options.render = false;
        Start(options, [this](ZEngine::Scene& scene) { BuildScene(scene, Tuning_, Session_); });
    }
    ~GameTestScene() { ShutDown(); }

    // What the scene keeps across its reloads.
    const RunSession& Session() const { return Session_; }

    Character& GetCharacter() { return *CharacterOf(Control()); }
    SpawnPool& Pool(const std::string& name) { return Get<SpawnPool>(name); }
    const std::string& DataDir() const { return DataDir_; }

    // Runs frames until pred holds; false when it did not within maxSeconds of unscaled time.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 30.0) {
        const int frames = static_cast<int>(maxSeconds / ZEngine::Engine::HeadlessFrame);
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }
    // Starts a run from the start screen (first frame, then the play button).
    void StartRun() {
        if (!Session_.GameStarted) {
            Frame();  // the controller's first frame shows the start screen
            ZEngine::EventSystem::Current()->Click(Get<ZEngine::Button>("StartScreen/PlayButton"));
        }
        Frame();
    }
    // A tap in the middle of the screen, away from every control: pressed and released in the
    // next frame.
    static void Tap(ZEngine::Vec2 at = {ZEngine::Screen::Width() * 0.5f, ZEngine::Screen::Height() * 0.35f}) {
        ZEngine::Input::InjectPointerDown(at);
        ZEngine::Input::InjectPointerUp(at);
    }

  private:
    Tuning Tuning_;
    RunSession Session_;
    std::string DataDir_;
};

}  // namespace gametest
