#include "game/GameControl.h"

#include <cstdio>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "game/Character.h"
#include "orvane/Dialogs.h"
#include "persistence/Scores.h"
#include "presentation/Blinking.h"
#include "screens/Restart.h"
#include "world/ScrollingObject.h"
#include "world/SpawnEventArgs.h"
#include "world/SpawnObject.h"
#include "world/SpawnPool.h"
#include "world/Wall.h"
#include "world/WallTaco.h"

namespace {

constexpr float HighScoreBlinkSeconds = 5.0f;
constexpr float NewLevelBlinkSeconds = 5.0f;
constexpr float TacoTimeTacosFactor = 0.04f;  // special tacos rain down during Taco Time
constexpr float WallTacoHeight = 2.75f;       // a bonus taco floats this far above its wall
constexpr float TellSpeed = -2.0f;            // the marker's lead uses the default scroll speed
constexpr double DeathPollSeconds = 0.01;
constexpr double ConfusionDelaySeconds = 1.0;
constexpr double GameOverDelaySeconds = 4.0;
constexpr double MusicPollSeconds = 0.5;

void Show(Button* button, bool shown) { button->Object().SetActive(shown); }

// Labels "PREFIX N" are written through a buffer on the stack: a score changes many times a
// run, and the label keeps its own storage, so no change allocates.
void SetNumberText(Label& label, const char* prefix, int value) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%d", prefix, value);
    label.SetText(text);
}

}  // namespace

GameControl::GameControl() : DownloadLink(Settings::DownloadLink()) {}

GameControl::~GameControl() {
    if (Instance == this) Instance = nullptr;
}

// --- Creation and engine steps ---

void GameControl::OnCreate() {
    Instance = this;
    // Unguarded on purpose: no walls per Taco Time means an endless interval, so none come.
    TacoTimeWallSpawn_ = TacoTimeLimit / static_cast<float>(WallsDuringTacoTime);
    if (AlwaysWallTacos) TacoPercentChance = 100;
    if (NoWalls) Walls->SpawnTimeFactor = 0.0f;
    if (NoObjects) {
        for (SpawnPool* pool : {Lettuces, Tomatoes, Peppers, HotSauces, Cheeses, Tacos})
            pool->SpawnTimeFactor = 0.0f;
    }
}

void GameControl::OnFirstFrame() {
    Character->Body->SetGravityScale(GravityFactor);
    Walls->Spawn.Subscribe([this](SpawnEventArgs& args) { OnWallSpawn(args); });
    if (GameStarted) {
        BeginGame();
        return;
    }
    RunDisplay->SetActive(false);
    Orvane::Dialogs::Push(StartScreen);
}

void GameControl::OnFrame() {
    // Taco Time runs on unpaused frame time.
    if (!IsUpdating() || !InTacoTime_) return;
    TotalInTacoTime += Time::DeltaTime();
    if (TotalInTacoTime >= TacoTimeLimit) SetInTacoTime(false);
}

void GameControl::OnPhysicsStep() {
    // Counted in physics steps, which stand still while paused.
    if (!InGame_ || LevelChangeByPoints) return;
    SecondsSinceLastLevel += Time::DeltaTime();
    if (SecondsSinceLastLevel >= SecondsBetweenLevels) {
        SetLevel(Level_ + 1);
        SecondsSinceLastLevel = 0.0f;
    }
}

void GameControl::OnApplicationPause(bool paused) {
    // Coming back changes nothing: the player resumes with the play button.
    if (InGame_ && paused) SetIsPaused(true);
}

// --- Properties ---

void GameControl::SetInGame(bool value) {
    if (value == InGame_) return;
    InGame_ = value;
    // A run is played without touching the screen for a while: it must not dim meanwhile.
    Application::KeepScreenOn(value);
    if (value) {
        BackgroundMusic->Play();
        return;
    }
    BackgroundMusic->Stop();
    SetInTacoTime(false);
    for (ScrollingObject* obj : ScrollingObjects_) obj->SetAtRest(true);
    StartRoutine(WaitForRestart());
}

void GameControl::SetInTacoTime(bool value) {
    if (value == InTacoTime_) return;
    InTacoTime_ = value;
    if (value) {
        for (SpawnPool* pool : {Lettuces, Tomatoes, Peppers, HotSauces, Cheeses})
            pool->SpawnTimeFactor = 0.0f;
        if (!NoObjects) {
            Tacos->SpawnTimeFactor = TacoSpawnTimeFactor();
            TacoTimeTacos->SpawnTimeFactor = TacoTimeTacosFactor;
        }
        WallSpawnTimeLow = Walls->SpawnTimeLow;
        WallSpawnTimeHigh = Walls->SpawnTimeHigh;
        Walls->SpawnTimeLow = TacoTimeWallSpawn_;
        Walls->SpawnTimeHigh = TacoTimeWallSpawn_;
        Walls->GenerateNextSpawnTime();
        TotalInTacoTime = 0.0f;
        WallTacos->DestroyAll();
        TacoTimeSounds.PlayNext();
        StartRoutine(PlayMusic());
        InTacoTimeText->Blink(TacoTimeLimit);
        Character->SetInTacoTime(true);
        return;
    }
    MexicanHatDance->Pause();
    BackgroundMusic->Play();
    if (!NoWalls) Walls->SpawnTimeFactor = 1.0f;
    if (!NoObjects) {
        for (SpawnPool* pool : {Lettuces, Tomatoes, Peppers, HotSauces, Cheeses})
            pool->SpawnTimeFactor = 1.0f;
        Tacos->SpawnTimeFactor = TacoSpawnTimeFactor();
        Tacos->GenerateNextSpawnTime();
        TacoTimeTacos->SpawnTimeFactor = 0.0f;
    }
    Walls->SpawnTimeLow = WallSpawnTimeLow;
    Walls->SpawnTimeHigh = WallSpawnTimeHigh;
    Walls->GenerateNextSpawnTime();
    Character->SetInTacoTime(false);
}

void GameControl::SetIsPaused(bool value) {
    if (value == IsPaused_) return;
    IsPaused_ = value;
    if (value) {
        Time::SetTimeScale(0.0f);
        AudioListener::SetPause(true);
        Show(PauseButton, false);
        Show(PlayButton, true);
        return;
    }
    Show(PlayButton, false);
    Show(PauseButton, true);
    AudioListener::SetPause(false);
    Time::SetTimeScale(1.0f);
}

void GameControl::SetScore(int value) {
    // A zero score takes every assignment, so a new run always labels its 0.
    if (Score_ != 0 && (!InGame_ || value == Score_)) return;
    Score_ = value;
    const int topScore = Scores::HighScore();
    if (topScore != 0 && !HighScoreReached && Score_ > topScore) {
        HighScoreSounds.PlayNext();
        NewHighScoreText->Blink(HighScoreBlinkSeconds);
        HighScoreReached = true;
    }
    SetNumberText(*ScoreText, "Score: ", Score_);
    if (Score_ != 0) ScoreSound->Play();
    if (LevelChangeByPoints)
        SetLevel(static_cast<int>(static_cast<float>(Score_) / PointsBetweenLevels + 1.0f));
    if (Score_ > CurrentHighScore) {
        CurrentHighScore = Score_;
        SetHighScore();
        if (topScore > 0 && !NewHighScoreReached) {
            HighScoreText->Object().GetComponent<Blinking>()->Blink(HighScoreBlinkSeconds);
            NewHighScoreReached = true;
        }
    }
}

void GameControl::SetHighScore() {
    const int topScore = Scores::HighScore();
    if (topScore > 0 && Score_ > topScore) HighScoreText->SetColor(Color::Red());
    SetNumberText(*HighScoreText, "High Score: ", CurrentHighScore);
}

void GameControl::SetLevel(int value) {
    if (value == Level_) return;
    Level_ = value;
    int offset = 0;
    if (value != 1) {
        NewLevelSounds.PlayNext();
        NewLevelText->Blink(NewLevelBlinkSeconds);
        Tacos->SpawnTimeFactor = TacoSpawnTimeFactor();
        offset = value - 1;
    }
    SetSpeedFactor(InitialSpeedFactor + SpeedIncrease * static_cast<float>(offset));
    SetNumberText(*LevelText, "Taco Lvl: ", Level_);
}

void GameControl::SetSpeedFactor(float value) {
    if (value == SpeedFactor_) return;
    SpeedFactor_ = value;
    const float speed = SpeedFactor_ * ScrollSpeed;
    for (ScrollingObject* obj : ScrollingObjects_) {
        if (!obj->AtRest()) obj->SetScrollSpeed(speed);
    }
    Character->Anim->SetSpeed(AnimationSpeed * SpeedFactor_);
}

float GameControl::TacoSpawnTimeFactor() const {
    if (NoObjects || InTacoTime_) return 0.0f;
    return Level_ >= 4 ? 4.0f : 0.0f;
}

bool GameControl::IsClicking() {
    if (!Input::GetMouseButtonDown(0)) return false;
    // A scene without an event system has no controls to press.
    const EventSystem* events = EventSystem::Current();
    if (Input::TouchCount() > 0) {
        const Touch& touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began) return !(events && events->IsPointerOverUI(touch.fingerId));
    }
    return !(events && events->IsPointerOverUI());
}

std::string GameControl::SocialText() {
    const int score = Instance ? Instance->Score() : 0;
    return "I just got a score of " + std::to_string(score) + " in Zandoro!";
}

std::string GameControl::SocialTextWithLink() const {
    return SocialText() + " Download it at " + DownloadLink + "!";
}

void GameControl::AddScrollingObject(ScrollingObject* obj) { ScrollingObjects_.push_back(obj); }

// --- Run lifecycle ---

void GameControl::BeginGame() {
    CurrentHighScore = Scores::HighScore();
    SetHighScore();
    GameStarted = true;
    RunDisplay->SetActive(true);
    SetScore(0);
    SetLevel(StartingLevel);
    HighScoreReached = false;
    // The listener volume is the only record of mute that survives a reload.
    if (AudioListener::Volume() == 0.0f) Mute();
    SetInGame(true);
    StartSounds.PlayNext();
}

void GameControl::CharacterDied() {
    JumpSounds.Source->Stop();
    DieSounds.PlayNext();
    StartRoutine(WaitForDeath());
    SetInGame(false);
}

Routine GameControl::WaitForDeath() {
    while (Character->Object().Position().y > Character->MinYPosition) co_await WaitSeconds{DeathPollSeconds};
    const Vec2 landed = Character->Object().Position();
    Dust->SetPosition({landed.x, landed.y - 1.0f});
    Dust->SetActive(true);
    co_await WaitSeconds{ConfusionDelaySeconds};
    const Vec2 now = Character->Object().Position();
    Confusion->SetPosition({now.x - 0.5f, now.y + 1.0f});
    Confusion->SetActive(true);
}

Routine GameControl::WaitForRestart() {
    co_await WaitSeconds{GameOverDelaySeconds};
    ScoreAdded = Scores::Add(Level_, Score_);
    Scores::Save();
    RestartScreen->GetComponent<::Restart>()->Create();
    Orvane::Dialogs::Push(RestartScreen);
}

Routine GameControl::PlayMusic() {
    while (TacoTimeSounds.Source->IsPlaying()) co_await WaitSeconds{MusicPollSeconds};
    BackgroundMusic->Pause();
    MexicanHatDance->Play();
}

void GameControl::Restart() {
    Orvane::Dialogs::Clear();
    Scene& scene = Object().GetScene();
    scene.LoadScene(scene.BuildIndex());
}

void GameControl::Quit() {
    if (Application::IsEditor()) return;
    SetInGame(false);
    Application::Quit();
}

void GameControl::Pause() { SetIsPaused(!IsPaused_); }

void GameControl::OpenHelpScreen() {
    if (!IsPaused_) SetIsPaused(true);
    Orvane::Dialogs::Push(HelpScreen);
}

void GameControl::Mute() {
    AudioListener::SetVolume(0.0f);
    Show(MuteButton, false);
    Show(UnmuteButton, true);
}

void GameControl::Unmute() {
    AudioListener::SetVolume(1.0f);
    Show(UnmuteButton, false);
    Show(MuteButton, true);
}

// --- Wall spawns ---

void GameControl::OnWallSpawn(SpawnEventArgs& args) {
    auto* wall = dynamic_cast<::Wall*>(args.Spawn());
    if (InTacoTime_) return;
    const Vec2 wallPosition = wall->Object().Position();
    if (Random::Range(1, 100) <= TacoPercentChance) {
        auto& taco = dynamic_cast<WallTaco&>(WallTacos->OnSpawn());
        taco.Wall = wall;
        taco.Object().SetPosition({wallPosition.x, wallPosition.y + WallTacoHeight});
    }
    SceneObject& marker = Tell->Object();
    marker.SetPosition(
        {wallPosition.x + TellSpeed * TellSecondsBeforeWall * SpeedFactor_, marker.Position().y});
    marker.SetActive(true);
    marker.GetComponent<ScrollingObject>()->SetAtRest(false);
}
