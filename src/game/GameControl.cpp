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
#include "game/RunSession.h"
#include "orvane/Dialogs.h"
#include "persistence/Scores.h"
#include "presentation/Blinking.h"
#include "world/ScrollingObject.h"
#include "world/SpawnEventArgs.h"
#include "world/SpawnObject.h"
#include "world/SpawnPool.h"
#include "world/Wall.h"
#include "world/WallTaco.h"

using namespace ZEngine;

namespace {

constexpr double DeathPollSeconds = 0.01;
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

// --- Creation and engine steps ---

void GameControl::OnCreate() {
    Rules.FixTacoTimeWallSpawn();
    if (Def.AlwaysWallTacos) Def.TacoPercentChance = 100;
    if (Def.NoWalls) Walls->SpawnTimeFactor = 0.0f;
    if (Def.NoObjects) {
        for (SpawnPool* pool : {Lettuces, Tomatoes, Peppers, HotSauces, Cheeses, Tacos})
            pool->SpawnTimeFactor = 0.0f;
    }
}

void GameControl::OnFirstFrame() {
    Character->Body->SetGravityScale(Def.GravityFactor);
    Walls->Spawn.Subscribe([this](SpawnEventArgs& args) { OnWallSpawn(args); });
    if (Session->GameStarted) {
        BeginGame();
        return;
    }
    RunDisplay->SetActive(false);
    Dialogs->Push(StartScreen);
}

void GameControl::OnFrame() {
    // Taco Time runs on unpaused frame time.
    if (Rules.TickTacoTime(Time::DeltaTime())) SetInTacoTime(false);
}

void GameControl::OnPhysicsStep() {
    // Counted in physics steps, which stand still while paused.
    if (Rules.TickLevelClock(Time::DeltaTime())) SetLevel(Rules.Level() + 1);
}

void GameControl::OnApplicationPause(bool paused) {
    // Coming back changes nothing: the player resumes with the play button.
    if (Rules.InGame() && paused) SetIsPaused(true);
}

void GameControl::OnApplicationLeave() {
    // A page left in mid-run may come back: the run stays paused, and is entered again later.
    if (Rules.InGame()) SetIsPaused(true);
    if (RunBegun && !RunOver) EnterRun();
    Scores::SaveBeforeExit();
}

// --- Properties ---

void GameControl::SetInGame(bool value) {
    if (!Rules.SetInGame(value)) return;
    // A run is played without touching the screen for a while: it must not dim meanwhile.
    ZEngine::Application::KeepScreenOn(value);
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
    if (!Rules.SetInTacoTime(value)) return;
    if (value) {
        for (SpawnPool* pool : {Lettuces, Tomatoes, Peppers, HotSauces, Cheeses})
            pool->SpawnTimeFactor = 0.0f;
        if (!Def.NoObjects) {
            Tacos->SpawnTimeFactor = Rules.TacoSpawnTimeFactor();
            TacoTimeTacos->SpawnTimeFactor = Def.TacoTimeTacosFactor;
        }
        WallSpawnTimeLow = Walls->SpawnTimeLow;
        WallSpawnTimeHigh = Walls->SpawnTimeHigh;
        Walls->SpawnTimeLow = Rules.TacoTimeWallSpawn();
        Walls->SpawnTimeHigh = Rules.TacoTimeWallSpawn();
        Walls->GenerateNextSpawnTime();
        WallTacos->DestroyAll();
        TacoTimeSounds.PlayNext();
        StartRoutine(PlayMusic());
        InTacoTimeText->Blink(Def.TacoTimeLimit);
        Character->SetInTacoTime(true);
        return;
    }
    MexicanHatDance->Pause();
    BackgroundMusic->Play();
    if (!Def.NoWalls) Walls->SpawnTimeFactor = 1.0f;
    if (!Def.NoObjects) {
        for (SpawnPool* pool : {Lettuces, Tomatoes, Peppers, HotSauces, Cheeses})
            pool->SpawnTimeFactor = 1.0f;
        Tacos->SpawnTimeFactor = Rules.TacoSpawnTimeFactor();
        Tacos->GenerateNextSpawnTime();
        TacoTimeTacos->SpawnTimeFactor = 0.0f;
    }
    Walls->SpawnTimeLow = WallSpawnTimeLow;
    Walls->SpawnTimeHigh = WallSpawnTimeHigh;
    Walls->GenerateNextSpawnTime();
    Character->SetInTacoTime(false);
}

void GameControl::SetIsPaused(bool value) {
    if (!Rules.SetIsPaused(value)) return;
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
    if (!Rules.AcceptsScore(value)) return;
    const int topScore = Scores::HighScore();
    const RunRules::ScoreChange change = Rules.SetScore(value, topScore);
    if (change.TopScorePassed) {
        HighScoreSounds.PlayNext();
        NewHighScoreText->Blink(Def.HighScoreBlinkSeconds);
    }
    SetNumberText(*ScoreText, "Score: ", Rules.Score());
    if (Rules.Score() != 0) ScoreSound->Play();
    if (change.LevelByPoints) SetLevel(*change.LevelByPoints);
    if (change.BestRaised) {
        SetHighScore();
        if (topScore > 0 && !NewHighScoreReached) {
            HighScoreText->Object().GetComponent<Blinking>()->Blink(Def.HighScoreBlinkSeconds);
            NewHighScoreReached = true;
        }
    }
}

void GameControl::SetHighScore() {
    const int topScore = Scores::HighScore();
    if (topScore > 0 && Rules.Score() > topScore) HighScoreText->SetColor(Color::Red());
    SetNumberText(*HighScoreText, "High Score: ", Rules.BestScore());
}

void GameControl::SetLevel(int value) {
    const RunRules::LevelChange change = Rules.SetLevel(value);
    if (!change.Changed) return;
    if (change.Announced) {
        NewLevelSounds.PlayNext();
        NewLevelText->Blink(Def.NewLevelBlinkSeconds);
        Tacos->SpawnTimeFactor = Rules.TacoSpawnTimeFactor();
    }
    SetSpeedFactor(change.SpeedFactor);
    SetNumberText(*LevelText, "Taco Lvl: ", Rules.Level());
}

void GameControl::SetSpeedFactor(float value) {
    if (!Rules.SetSpeedFactor(value)) return;
    const float speed = Rules.SpeedFactor() * Def.ScrollSpeed;
    for (ScrollingObject* obj : ScrollingObjects_) {
        if (!obj->AtRest()) obj->SetScrollSpeed(speed);
    }
    Character->Anim->SetSpeed(Def.AnimationSpeed * Rules.SpeedFactor());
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

std::string GameControl::SocialText() const {
    return "I just got a score of " + std::to_string(Rules.Score()) + " in Zandoro!";
}

std::string GameControl::SocialTextWithLink() const {
    return SocialText() + " Download it at " + DownloadLink + "!";
}

WallHeights GameControl::WallHeightBounds() const {
    return {Def.WallMinY, Def.WallMaxY, Def.WallLevelReduction, Def.MaxWallHeight};
}

void GameControl::AddScrollingObject(ScrollingObject& obj) { ScrollingObjects_.push_back(&obj); }

// --- Run lifecycle ---

void GameControl::BeginGame() {
    Rules.BeginRun(Scores::HighScore());
    RunBegun = true;
    SetHighScore();
    Session->GameStarted = true;
    RunDisplay->SetActive(true);
    SetScore(0);
    SetLevel(Def.StartingLevel);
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
    co_await WaitSeconds{Def.ConfusionDelaySeconds};
    const Vec2 now = Character->Object().Position();
    Confusion->SetPosition({now.x - 0.5f, now.y + 1.0f});
    Confusion->SetActive(true);
}

Routine GameControl::WaitForRestart() {
    co_await WaitSeconds{Def.GameOverDelaySeconds};
    EnterRun();
    RunOver = true;
    RunEnd end{Rules.Score(), Rules.Level(), ScoreAdded};
    RunEnded.Raise(end);
}

void GameControl::EnterRun() {
    const SavedScore row(Rules.Level(), Rules.Score());
    if (EnteredRow == row) {
        Scores::Save();
        return;
    }
    if (EnteredRow) Scores::Remove(*EnteredRow);
    ScoreAdded = Scores::Add(row.Level, row.Score);
    EnteredRow.reset();
    if (ScoreAdded) EnteredRow = row;
    Scores::Save();
}

Routine GameControl::PlayMusic() {
    while (TacoTimeSounds.Source->IsPlaying()) co_await WaitSeconds{MusicPollSeconds};
    BackgroundMusic->Pause();
    MexicanHatDance->Play();
}

void GameControl::Restart() {
    Dialogs->Clear();
    Scene& scene = Object().GetScene();
    scene.LoadScene(scene.BuildIndex());
}

void GameControl::Quit() {
    if (Application::IsEditor()) return;
    SetInGame(false);
    Application::Quit();
}

void GameControl::Pause() {
    // Only a run pauses: after a death the world has stopped already, and a pause there would
    // hold back the game-over screen with no run left to resume.
    if (!Rules.IsPaused() && !Rules.InGame()) return;
    SetIsPaused(!Rules.IsPaused());
}

void GameControl::OpenHelpScreen() {
    if (!Rules.IsPaused() && Rules.InGame()) SetIsPaused(true);
    Dialogs->Push(HelpScreen);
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
    if (Rules.InTacoTime()) return;
    const Vec2 wallPosition = wall->Object().Position();
    if (Random::Range(1, 100) <= Def.TacoPercentChance) {
        auto& taco = dynamic_cast<WallTaco&>(WallTacos->OnSpawn());
        taco.Wall = wall;
        taco.Object().SetPosition({wallPosition.x, wallPosition.y + Def.WallTacoHeight});
    }
    SceneObject& marker = Tell->Object();
    marker.SetPosition(
        {wallPosition.x + Def.TellLeadSpeed * Def.TellSecondsBeforeWall * Rules.SpeedFactor(), marker.Position().y});
    marker.SetActive(true);
    marker.GetComponent<ScrollingObject>()->SetAtRest(false);
}
