// GameTestScene: a small but whole game scene on the real engine, run headless (no picture, the
// null audio backend that keeps playback time): the controller, the ten pools with real
// templates and bodies, the real character on a "Platform", the tell, the explosion, the death
// effects, the in-run display, the screens and every sound set. Tests tune the controller and
// the pools through Tuning before the scene is built; the same builder serves a scene reload.
// Frames are 1/60 s of unscaled time, as in every headless run.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../EngineTestScene.h"
#include "engine/animation/Animator.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Settings.h"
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
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "game/RunSession.h"
#include "presentation/Dialogs.h"
#include "presentation/Extensions.h"
#include "persistence/Scores.h"
#include "presentation/Blinking.h"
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

// Where the pools park their objects: far off to the lower left, apart from one another.
inline ZEngine::Vec2 ParkingPoint(int pool) { return {-60.0f - 4.0f * static_cast<float>(pool), -30.0f}; }

struct PoolTuning {
    int size = 3;
    float low = 5.0f;
    float high = 10.0f;
    float factor = 1.0f;
};

struct Tuning {
    // Applied to the controller before it is created (debug switches, tuning).
    std::function<void(GameControl&)> control;
    PoolTuning items{3, 20.0f, 40.0f, 1.0f};  // the five ingredient pools
    PoolTuning tacos{3, 20.0f, 40.0f, 0.0f};
    PoolTuning tacoTimeTacos{3, 5.0f, 10.0f, 0.0f};
    PoolTuning walls{3, 2.0f, 3.0f, 1.0f};
    PoolTuning wallTacos{3, 1.0f, 1.0f, 0.0f};
    PoolTuning scoreTexts{4, 1.0f, 1.0f, 0.0f};
    float tacoTimeSoundSeconds = 1.2f;  // the Taco Time jingle before the Taco Time music
    float characterY = -1.335f;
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

// Builds the scene; every reload calls it again with the same tuning and session.
inline void BuildScene(ZEngine::Scene& scene, const Tuning& tuning, RunSession& session) {
    // The controller first: everything that scrolls registers with it when created.
    ZEngine::SceneObject& controlObject = scene.CreateObject("GameControl");
    GameControl& control = controlObject.AddComponent<GameControl>();
    control.Session = &session;
    control.Dialogs = &controlObject.AddComponent<Orvane::Dialogs>();
    RunView& runView = control;
    if (tuning.control) tuning.control(control);
    scene.CreateObject("EventSystem").AddComponent<ZEngine::EventSystem>();

    // Ground and character.
    ZEngine::SceneObject& platform = scene.CreateObject("Platform");
    // Box2D keeps shapes a skin apart (about 0.015 here): with the platform's top 0.518 below the
    // character's centre, the character settles a hair below its start, that is at or under
    // MinYPosition, so it counts as standing on the ground.
    platform.SetPosition({0.0f, tuning.characterY - 1.018f});
    platform.AddComponent<ZEngine::RigidBody>(ZEngine::RigidBody::BodyType::Static);
    platform.AddComponent<ZEngine::PolygonCollider>(ZEngine::PolygonCollider::Box({80.0f, 1.0f}));

    ZEngine::SceneObject& characterObject = scene.CreateObject("Character");
    characterObject.SetPosition({-5.0f, tuning.characterY});
    auto& body = characterObject.AddComponent<ZEngine::RigidBody>(ZEngine::RigidBody::BodyType::Dynamic);
    body.SetFixedRotation(true);
    characterObject.AddComponent<ZEngine::SpriteRenderer>(BoxSprite(0.8f, 1.0f, ZEngine::Color::White()));
    auto& anim = characterObject.AddComponent<ZEngine::Animator>();
    for (const char* b : {"IsJumping", "InTacoTime", "PlayedFireball"}) anim.AddBool(b);
    for (const char* t : {"Run", "Jump", "RunHappy", "JumpHappy", "Flip", "Die"}) anim.AddTrigger(t);
    anim.AddState({"Run", {BoxSprite(0.8f, 1.0f, ZEngine::Color::White())}});
    auto& run =
        characterObject.AddComponent<ZEngine::PolygonCollider>(ZEngine::PolygonCollider::Box({0.8f, 1.0f}));
    auto& jump =
        characterObject.AddComponent<ZEngine::PolygonCollider>(ZEngine::PolygonCollider::Box({0.8f, 0.8f}));
    auto& die =
        characterObject.AddComponent<ZEngine::PolygonCollider>(ZEngine::PolygonCollider::Box({1.0f, 0.6f}));
    jump.SetEnabled(false);
    die.SetEnabled(false);
    Character& character = characterObject.AddComponent<Character>();
    character.Control = &control;
    character.ColliderRun = &run;
    character.ColliderJump = &jump;
    character.ColliderDie = &die;
    control.Character = &character;

    // Two ground tiles of width 20, edge to edge.
    for (int i = 0; i < 2; ++i) {
        ZEngine::SceneObject& tile = scene.CreateObject("Ground" + std::to_string(i));
        tile.SetPosition({20.0f * static_cast<float>(i), tuning.characterY - 2.0f});
        tile.AddComponent<ZEngine::SpriteRenderer>(BoxSprite(20.0f, 1.0f, ZEngine::Color::Green()));
        tile.AddComponent<ZEngine::RigidBody>(ZEngine::RigidBody::BodyType::Kinematic);
        tile.AddComponent<ScrollingObject>().Run = &runView;
        tile.AddComponent<RepeatingBackground>().Run = &runView;
    }

    // Pools.
    int poolIndex = 0;
    auto makePool = [&](const char* name, const PoolTuning& t, ZEngine::Scene::Template prefab) {
        ZEngine::SceneObject& object = scene.CreateObject(name);
        auto& pool = object.AddComponent<SpawnPool>();
        pool.Run = &runView;
        pool.PoolSize = t.size;
        pool.SpawnTimeLow = t.low;
        pool.SpawnTimeHigh = t.high;
        pool.SpawnTimeFactor = t.factor;
        pool.Offscreen = ParkingPoint(poolIndex++);
        pool.Prefab = std::move(prefab);
        return &pool;
    };
    auto target = [&runView](int points, bool taco) {
        return [points, taco, &runView](ZEngine::SceneObject& o) {
            if (taco) o.SetTag("Taco");
            auto& b = o.AddComponent<ZEngine::RigidBody>(ZEngine::RigidBody::BodyType::Dynamic);
            b.SetMass(1.0f);
            o.AddComponent<ZEngine::PolygonCollider>(ZEngine::PolygonCollider::Box({0.6f, 0.6f}),
                                                     ZEngine::Vec2{}, true);
            o.AddComponent<ScrollingObject>().Run = &runView;
            auto& item = o.AddComponent<Target>();
            item.Points = points;
            item.Run = &runView;
        };
    };
    control.Lettuces = makePool("Lettuces", tuning.items, target(10, false));
    control.Tomatoes = makePool("Tomatoes", tuning.items, target(20, false));
    control.Peppers = makePool("Peppers", tuning.items, target(30, false));
    control.HotSauces = makePool("HotSauces", tuning.items, target(40, false));
    control.Cheeses = makePool("Cheeses", tuning.items, target(50, false));
    control.Tacos = makePool("Tacos", tuning.tacos, target(100, true));
    control.TacoTimeTacos = makePool("TacoTimeTacos", tuning.tacoTimeTacos, target(200, true));
    control.Walls = makePool("Walls", tuning.walls, [&runView](ZEngine::SceneObject& o) {
        o.AddComponent<ZEngine::RigidBody>(ZEngine::RigidBody::BodyType::Kinematic);
        o.AddComponent<ZEngine::PolygonCollider>(ZEngine::PolygonCollider::Box({0.8f, 6.0f}),
                                                 ZEngine::Vec2{0.0f, -3.0f});
        o.AddComponent<ZEngine::PolygonCollider>(ZEngine::PolygonCollider::Box({0.2f, 12.0f}),
                                                 ZEngine::Vec2{1.5f, 0.0f}, true);
        o.AddComponent<ScrollingObject>().Run = &runView;
        o.AddComponent<Wall>().Run = &runView;
    });
    control.WallTacos = makePool("WallTacos", tuning.wallTacos, [&runView](ZEngine::SceneObject& o) {
        o.SetTag("Taco");
        o.AddComponent<ZEngine::RigidBody>(ZEngine::RigidBody::BodyType::Kinematic);
        o.AddComponent<ZEngine::PolygonCollider>(ZEngine::PolygonCollider::Box({0.6f, 0.6f}), ZEngine::Vec2{},
                                                 true);
        o.AddComponent<ScrollingObject>().Run = &runView;
        o.AddComponent<WallTaco>().Points = 500;
    });
    control.ScoreTexts = makePool("ScoreTexts", tuning.scoreTexts, [&runView](ZEngine::SceneObject& o) {
        o.AddComponent<ZEngine::UiRect>(ZEngine::Vec2{}, ZEngine::Vec2{200.0f, 40.0f});
        o.AddComponent<ZEngine::Label>("0");
        o.AddComponent<ScoringText>().Run = &runView;
    });

    // Marker, explosion, death effects.
    ZEngine::SceneObject& tell = scene.CreateObject("Tell");
    tell.SetPosition({0.0f, 2.0f});
    control.Tell = &tell.AddComponent<ZEngine::SpriteRenderer>(BoxSprite(0.5f, 0.5f, ZEngine::Color::Red()));
    tell.AddComponent<ZEngine::RigidBody>(ZEngine::RigidBody::BodyType::Kinematic);
    tell.AddComponent<ScrollingObject>().Run = &runView;
    tell.AddComponent<Tell>().Run = &runView;
    tell.SetActive(false);

    ZEngine::SceneObject& explosion = scene.CreateObject("Explosion");
    explosion.SetPosition({0.0f, -2.0f});
    explosion.AddComponent<ZEngine::SpriteRenderer>(BoxSprite(1.0f, 1.0f, ZEngine::Color::Red()));
    auto& blast = explosion.AddComponent<ZEngine::Animator>();
    control.Explosion = &blast;
    explosion.AddComponent<ZEngine::RigidBody>(ZEngine::RigidBody::BodyType::Kinematic);
    explosion.AddComponent<ScrollingObject>().Run = &runView;
    auto& effect = explosion.AddComponent<Explosion>();
    blast.AddState({"Idle", {BoxSprite(1.0f, 1.0f, ZEngine::Color::Clear())}});
    ZEngine::AnimationState boom{
        "Explosion",
        {BoxSprite(1.0f, 1.0f, ZEngine::Color::Red()), BoxSprite(1.2f, 1.2f, ZEngine::Color::Red())},
        8.0f,
        false};
    boom.onEnd = [&effect] { effect.OnEnd(); };
    blast.AddState(std::move(boom));
    explosion.SetActive(false);

    control.Dust = &scene.CreateObject("Dust");
    control.Dust->SetActive(false);
    control.Confusion = &scene.CreateObject("Confusion");
    control.Confusion->SetActive(false);

    // Sounds: each source on its own object; the sets get two or three clips each.
    auto source = [&](const char* name, std::shared_ptr<const ZEngine::AudioClip> clip, bool loop) {
        auto& s = scene.CreateObject(name).AddComponent<ZEngine::AudioSource>(std::move(clip));
        s.SetLoop(loop);
        return &s;
    };
    control.BackgroundMusic = source("BackgroundMusic", SilentClip(4.0f), true);
    control.MexicanHatDance = source("MexicanHatDance", SilentClip(4.0f), true);
    control.ScoreSound = source("ScoreSound", SilentClip(0.2f), false);
    control.ExplosionSound = source("ExplosionSound", SilentClip(0.5f), false);
    auto fill = [&](RandomAudioSourceSet& set, const char* name, float seconds, int clips) {
        set.Source = source(name, nullptr, false);
        for (int i = 0; i < clips; ++i) set.Items.push_back(SilentClip(seconds));
    };
    fill(control.DieSounds, "DieSounds", 0.8f, 2);
    fill(control.HighScoreSounds, "HighScoreSounds", 0.8f, 2);
    fill(control.JumpSounds, "JumpSounds", 0.3f, 3);
    fill(control.NewLevelSounds, "NewLevelSounds", 0.8f, 2);
    fill(control.StartSounds, "StartSounds", 1.0f, 2);
    fill(control.TacoTimeSounds, "TacoTimeSounds", tuning.tacoTimeSoundSeconds, 2);

    // The in-run display: labels along the top, controls at the top right.
    ZEngine::SceneObject& display = scene.CreateObject("RunDisplay");
    display.AddComponent<ZEngine::Canvas>();
    control.RunDisplay = &display;
    auto label = [&](const char* name, ZEngine::Vec2 at) -> ZEngine::SceneObject& {
        ZEngine::SceneObject& o = scene.CreateObject(name, &display);
        o.AddComponent<ZEngine::UiRect>(at, ZEngine::Vec2{300.0f, 40.0f});
        o.AddComponent<ZEngine::Label>("");
        return o;
    };
    control.ScoreText = label("ScoreText", {-450.0f, 330.0f}).GetComponent<ZEngine::Label>();
    control.LevelText = label("LevelText", {-100.0f, 330.0f}).GetComponent<ZEngine::Label>();
    ZEngine::SceneObject& highScore = label("HighScoreText", {250.0f, 330.0f});
    highScore.AddComponent<Blinking>().IsActiveWhenNotBlinking = true;
    control.HighScoreText = highScore.GetComponent<ZEngine::Label>();
    control.ShareText = label("ShareText", {0.0f, -330.0f}).GetComponent<ZEngine::Label>();
    auto blinking = [&](const char* name, ZEngine::Vec2 at) {
        ZEngine::SceneObject& o = label(name, at);
        auto& b = o.AddComponent<Blinking>();
        o.SetActive(false);
        return &b;
    };
    control.NewHighScoreText = blinking("NewHighScoreText", {0.0f, 200.0f});
    control.NewLevelText = blinking("NewLevelText", {0.0f, 150.0f});
    control.InTacoTimeText = blinking("InTacoTimeText", {0.0f, 100.0f});
    auto button = [&](const char* name, ZEngine::Vec2 at, std::function<void()> click) {
        ZEngine::SceneObject& o = scene.CreateObject(name, &display);
        o.AddComponent<ZEngine::UiRect>(at, ZEngine::Vec2{60.0f, 60.0f});
        auto& b = o.AddComponent<ZEngine::Button>();
        b.OnClick(std::move(click));
        return &b;
    };
    control.PauseButton = button("PauseButton", {560.0f, 300.0f}, [&control] { control.Pause(); });
    control.PlayButton = button("PlayButton", {560.0f, 300.0f}, [&control] { control.Pause(); });
    control.MuteButton = button("MuteButton", {480.0f, 300.0f}, [&control] { control.Mute(); });
    control.UnmuteButton = button("UnmuteButton", {480.0f, 300.0f}, [&control] { control.Unmute(); });
    button("HelpButton", {400.0f, 300.0f}, [&control] { control.OpenHelpScreen(); });
    control.PlayButton->Object().SetActive(false);
    control.UnmuteButton->Object().SetActive(false);
    control.ScoreCanvas = &scene.CreateObject("ScoreCanvas");
    control.ScoreCanvas->AddComponent<ZEngine::Canvas>();

    // Screens, hidden until pushed.
    auto screen = [&](const char* name) -> ZEngine::SceneObject* {
        ZEngine::SceneObject& o = scene.CreateObject(name);
        o.AddComponent<ZEngine::Canvas>().SetSortOrder(10);
        o.SetActive(false);
        return &o;
    };
    control.StartScreen = screen("StartScreen");
    control.HelpScreen = screen("HelpScreen");
    control.AboutScreen = screen("AboutScreen");
    control.TwitterScreen = screen("TwitterScreen");
    control.RestartScreen = screen("RestartScreen");
    auto& restart = control.RestartScreen->AddComponent<Restart>();
    restart.Control = &control;
    ZEngine::SceneObject& restartText = scene.CreateObject("Text", control.RestartScreen);
    restart.Text = &restartText.AddComponent<ZEngine::Label>("");
    ZEngine::SceneObject& restartButton = scene.CreateObject("RestartButton", control.RestartScreen);
    restartButton.AddComponent<ZEngine::UiRect>(ZEngine::Vec2{0.0f, -250.0f}, ZEngine::Vec2{200.0f, 60.0f});
    restartButton.AddComponent<ZEngine::Button>().OnClick([&control] { control.Restart(); });
    ZEngine::SceneObject& playButton = scene.CreateObject("PlayButton", control.StartScreen);
    playButton.AddComponent<ZEngine::UiRect>(ZEngine::Vec2{0.0f, 0.0f}, ZEngine::Vec2{200.0f, 60.0f});
    playButton.AddComponent<ZEngine::Button>().OnClick([&control] {
        control.Dialogs->Pop();
        control.BeginGame();
    });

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
    explicit GameTestScene(Tuning tuning = {}) : tuning_(std::move(tuning)) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("zandoro-game-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        dataDir_ = dir.string();
        UseEmptyDataDirectory(dataDir_);
        for (auto [level, score] : tuning_.scores) Scores::Add(level, score);
        ZEngine::EngineOptions options;
        options.headless = true;
        options.render = false;
        Start(options, [this](ZEngine::Scene& scene) { BuildScene(scene, tuning_, session_); });
    }
    ~GameTestScene() { ShutDown(); }

    // What the scene keeps across its reloads.
    const RunSession& Session() const { return session_; }

    Character& GetCharacter() { return *Control().Character; }
    SpawnPool& Pool(const std::string& name) { return Get<SpawnPool>(name); }
    const std::string& DataDir() const { return dataDir_; }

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
        if (!session_.GameStarted) {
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
    Tuning tuning_;
    RunSession session_;
    std::string dataDir_;
};

}  // namespace gametest
