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
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/app/Settings.h"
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
#include "orvane/Dialogs.h"
#include "orvane/Extensions.h"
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
inline Vec2 ParkingPoint(int pool) { return {-60.0f - 4.0f * static_cast<float>(pool), -30.0f}; }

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

inline std::shared_ptr<const AudioClip> SilentClip(float seconds) {
    return AudioClip::Make(
        std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::DefaultSampleRate), 0.0f));
}

inline std::shared_ptr<const Sprite> BoxSprite(float widthUnits, float heightUnits, Color color) {
    SpriteImage image(static_cast<int>(widthUnits * 10.0f), static_cast<int>(heightUnits * 10.0f));
    image.Clear(color);
    return Sprite::Make(std::move(image), 10.0f);
}

// Builds the scene; every reload calls it again with the same tuning and session.
inline void BuildScene(Scene& scene, const Tuning& tuning, RunSession& session) {
    // The controller first: everything that scrolls registers with it when created.
    SceneObject& controlObject = scene.CreateObject("GameControl");
    GameControl& control = controlObject.AddComponent<GameControl>();
    control.Session = &session;
    control.Dialogs = &controlObject.AddComponent<Orvane::Dialogs>();
    RunView& runView = control;
    if (tuning.control) tuning.control(control);
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();

    // Ground and character.
    SceneObject& platform = scene.CreateObject("Platform");
    // Box2D keeps shapes a skin apart (about 0.015 here): with the platform's top 0.518 below the
    // character's centre, the character settles a hair below its start, that is at or under
    // MinYPosition, so it counts as standing on the ground.
    platform.SetPosition({0.0f, tuning.characterY - 1.018f});
    platform.AddComponent<RigidBody>(RigidBody::BodyType::Static);
    platform.AddComponent<PolygonCollider>(PolygonCollider::Box({80.0f, 1.0f}));

    SceneObject& characterObject = scene.CreateObject("Character");
    characterObject.SetPosition({-5.0f, tuning.characterY});
    auto& body = characterObject.AddComponent<RigidBody>(RigidBody::BodyType::Dynamic);
    body.SetFixedRotation(true);
    characterObject.AddComponent<SpriteRenderer>(BoxSprite(0.8f, 1.0f, Color::White()));
    auto& anim = characterObject.AddComponent<Animator>();
    for (const char* b : {"IsJumping", "InTacoTime", "PlayedFireball"}) anim.AddBool(b);
    for (const char* t : {"Run", "Jump", "RunHappy", "JumpHappy", "Flip", "Die"}) anim.AddTrigger(t);
    anim.AddState({"Run", {BoxSprite(0.8f, 1.0f, Color::White())}});
    auto& run = characterObject.AddComponent<PolygonCollider>(PolygonCollider::Box({0.8f, 1.0f}));
    auto& jump = characterObject.AddComponent<PolygonCollider>(PolygonCollider::Box({0.8f, 0.8f}));
    auto& die = characterObject.AddComponent<PolygonCollider>(PolygonCollider::Box({1.0f, 0.6f}));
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
        SceneObject& tile = scene.CreateObject("Ground" + std::to_string(i));
        tile.SetPosition({20.0f * static_cast<float>(i), tuning.characterY - 2.0f});
        tile.AddComponent<SpriteRenderer>(BoxSprite(20.0f, 1.0f, Color::Green()));
        tile.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
        tile.AddComponent<ScrollingObject>().Run = &runView;
        tile.AddComponent<RepeatingBackground>().Run = &runView;
    }

    // Pools.
    int poolIndex = 0;
    auto makePool = [&](const char* name, const PoolTuning& t, Scene::Template prefab) {
        SceneObject& object = scene.CreateObject(name);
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
        return [points, taco, &runView](SceneObject& o) {
            if (taco) o.SetTag("Taco");
            auto& b = o.AddComponent<RigidBody>(RigidBody::BodyType::Dynamic);
            b.SetMass(1.0f);
            o.AddComponent<PolygonCollider>(PolygonCollider::Box({0.6f, 0.6f}), Vec2{}, true);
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
    control.Walls = makePool("Walls", tuning.walls, [&runView](SceneObject& o) {
        o.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
        o.AddComponent<PolygonCollider>(PolygonCollider::Box({0.8f, 6.0f}), Vec2{0.0f, -3.0f});
        o.AddComponent<PolygonCollider>(PolygonCollider::Box({0.2f, 12.0f}), Vec2{1.5f, 0.0f}, true);
        o.AddComponent<ScrollingObject>().Run = &runView;
        o.AddComponent<Wall>().Run = &runView;
    });
    control.WallTacos = makePool("WallTacos", tuning.wallTacos, [&runView](SceneObject& o) {
        o.SetTag("Taco");
        o.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
        o.AddComponent<PolygonCollider>(PolygonCollider::Box({0.6f, 0.6f}), Vec2{}, true);
        o.AddComponent<ScrollingObject>().Run = &runView;
        o.AddComponent<WallTaco>().Points = 500;
    });
    control.ScoreTexts = makePool("ScoreTexts", tuning.scoreTexts, [&runView](SceneObject& o) {
        o.AddComponent<UiRect>(Vec2{}, Vec2{200.0f, 40.0f});
        o.AddComponent<Label>("0");
        o.AddComponent<ScoringText>().Run = &runView;
    });

    // Marker, explosion, death effects.
    SceneObject& tell = scene.CreateObject("Tell");
    tell.SetPosition({0.0f, 2.0f});
    control.Tell = &tell.AddComponent<SpriteRenderer>(BoxSprite(0.5f, 0.5f, Color::Red()));
    tell.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
    tell.AddComponent<ScrollingObject>().Run = &runView;
    tell.AddComponent<Tell>().Run = &runView;
    tell.SetActive(false);

    SceneObject& explosion = scene.CreateObject("Explosion");
    explosion.SetPosition({0.0f, -2.0f});
    explosion.AddComponent<SpriteRenderer>(BoxSprite(1.0f, 1.0f, Color::Red()));
    auto& blast = explosion.AddComponent<Animator>();
    control.Explosion = &blast;
    explosion.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
    explosion.AddComponent<ScrollingObject>().Run = &runView;
    auto& effect = explosion.AddComponent<Explosion>();
    blast.AddState({"Idle", {BoxSprite(1.0f, 1.0f, Color::Clear())}});
    AnimationState boom{
        "Explosion", {BoxSprite(1.0f, 1.0f, Color::Red()), BoxSprite(1.2f, 1.2f, Color::Red())}, 8.0f, false};
    boom.onEnd = [&effect] { effect.OnEnd(); };
    blast.AddState(std::move(boom));
    explosion.SetActive(false);

    control.Dust = &scene.CreateObject("Dust");
    control.Dust->SetActive(false);
    control.Confusion = &scene.CreateObject("Confusion");
    control.Confusion->SetActive(false);

    // Sounds: each source on its own object; the sets get two or three clips each.
    auto source = [&](const char* name, std::shared_ptr<const AudioClip> clip, bool loop) {
        auto& s = scene.CreateObject(name).AddComponent<AudioSource>(std::move(clip));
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
    SceneObject& display = scene.CreateObject("RunDisplay");
    display.AddComponent<Canvas>();
    control.RunDisplay = &display;
    auto label = [&](const char* name, Vec2 at) -> SceneObject& {
        SceneObject& o = scene.CreateObject(name, &display);
        o.AddComponent<UiRect>(at, Vec2{300.0f, 40.0f});
        o.AddComponent<Label>("");
        return o;
    };
    control.ScoreText = label("ScoreText", {-450.0f, 330.0f}).GetComponent<Label>();
    control.LevelText = label("LevelText", {-100.0f, 330.0f}).GetComponent<Label>();
    SceneObject& highScore = label("HighScoreText", {250.0f, 330.0f});
    highScore.AddComponent<Blinking>().IsActiveWhenNotBlinking = true;
    control.HighScoreText = highScore.GetComponent<Label>();
    control.ShareText = label("ShareText", {0.0f, -330.0f}).GetComponent<Label>();
    auto blinking = [&](const char* name, Vec2 at) {
        SceneObject& o = label(name, at);
        auto& b = o.AddComponent<Blinking>();
        o.SetActive(false);
        return &b;
    };
    control.NewHighScoreText = blinking("NewHighScoreText", {0.0f, 200.0f});
    control.NewLevelText = blinking("NewLevelText", {0.0f, 150.0f});
    control.InTacoTimeText = blinking("InTacoTimeText", {0.0f, 100.0f});
    auto button = [&](const char* name, Vec2 at, std::function<void()> click) {
        SceneObject& o = scene.CreateObject(name, &display);
        o.AddComponent<UiRect>(at, Vec2{60.0f, 60.0f});
        auto& b = o.AddComponent<Button>();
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
    control.ScoreCanvas->AddComponent<Canvas>();

    // Screens, hidden until pushed.
    auto screen = [&](const char* name) -> SceneObject* {
        SceneObject& o = scene.CreateObject(name);
        o.AddComponent<Canvas>().SetSortOrder(10);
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
    SceneObject& restartText = scene.CreateObject("Text", control.RestartScreen);
    restart.Text = &restartText.AddComponent<Label>("");
    SceneObject& restartButton = scene.CreateObject("RestartButton", control.RestartScreen);
    restartButton.AddComponent<UiRect>(Vec2{0.0f, -250.0f}, Vec2{200.0f, 60.0f});
    restartButton.AddComponent<Button>().OnClick([&control] { control.Restart(); });
    SceneObject& playButton = scene.CreateObject("PlayButton", control.StartScreen);
    playButton.AddComponent<UiRect>(Vec2{0.0f, 0.0f}, Vec2{200.0f, 60.0f});
    playButton.AddComponent<Button>().OnClick([&control] {
        control.Dialogs->Pop();
        control.BeginGame();
    });

    for (int i = 0; i < tuning.extraScrollers; ++i) {
        SceneObject& o = scene.CreateObject("Scroller" + std::to_string(i));
        o.SetPosition({-40.0f, 10.0f + static_cast<float>(i)});
        o.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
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
        EngineOptions options;
        options.headless = true;
        options.render = false;
        Start(options, [this](Scene& scene) { BuildScene(scene, tuning_, session_); });
    }
    ~GameTestScene() { ShutDown(); }

    // What the scene keeps across its reloads.
    const RunSession& Session() const { return session_; }

    Character& GetCharacter() { return *Control().Character; }
    SpawnPool& Pool(const std::string& name) { return Get<SpawnPool>(name); }
    const std::string& DataDir() const { return dataDir_; }

    // Runs frames until pred holds; false when it did not within maxSeconds of unscaled time.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 30.0) {
        const int frames = static_cast<int>(maxSeconds / Engine::HeadlessFrame);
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
            EventSystem::Current()->Click(Get<Button>("StartScreen/PlayButton"));
        }
        Frame();
    }
    // A tap in the middle of the screen, away from every control: pressed and released in the
    // next frame.
    static void Tap(Vec2 at = {Screen::Width() * 0.5f, Screen::Height() * 0.35f}) {
        Input::InjectPointerDown(at);
        Input::InjectPointerUp(at);
    }

  private:
    Tuning tuning_;
    RunSession session_;
    std::string dataDir_;
};

}  // namespace gametest
