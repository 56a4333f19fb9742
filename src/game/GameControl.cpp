#include "game/GameControl.h"

#include <cstdio>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "game/GameSettings.h"
#include "game/RunDisplay.h"
#include "game/RunSession.h"
#include "game/RunTape.h"
#include "game/Runner.h"
#include "game/ScreenFlow.h"
#include "persistence/DailyBest.h"
#include "persistence/Scores.h"
#include "rules/DailyRun.h"
#include "world/ScrollingObject.h"
#include "world/SpawnEventArgs.h"
#include "world/SpawnObject.h"
#include "world/SpawnPool.h"
#include "world/Wall.h"
#include "world/WallTaco.h"

using namespace ZEngine;

namespace {

constexpr double DeathPollSeconds = 0.01;
// Felt, not heard: a thud at death, a shorter nudge as Taco Time starts.
constexpr int DeathBuzzMs = 120;
constexpr int TacoTimeBuzzMs = 60;
constexpr double MusicPollSeconds = 0.5;

}  // namespace

GameControl::GameControl() : DownloadLink(GameSettings::DownloadLink()) {}

const char* GameControl::FirstMissing() const {
    const struct {
        const char* name;
        const void* part;
    } parts[] = {
        {"Session", Session}, {"Screens", Screens},         {"Runner", Runner},
        {"Display", Display}, {"ScoreCanvas", ScoreCanvas}, {"Confusion", Confusion},
        {"Dust", Dust},       {"Explosion", Explosion},     {"Tell", Tell},
    };
    for (const auto& part : parts)
        if (!part.part) return part.name;
    if (const char* missing = Display->FirstMissing()) return missing;
    if (const char* missing = Screens->FirstMissing()) return missing;
    if (const char* missing = Pools.FirstEmptySlot()) return missing;
    return Sounds.FirstMissing();
}

// --- Creation and engine steps ---

void GameControl::OnCreate() {
    Rules.FixTacoTimeWallSpawn();
    if (Def.AlwaysWallTacos) Def.TacoPercentChance = 100;
    if (Def.NoWalls) Pools[PoolSlot::Walls].SpawnTimeFactor = 0.0f;
    if (Def.NoObjects) {
        Pools.SetIngredientFactor(0.0f);
        Pools[PoolSlot::Tacos].SpawnTimeFactor = 0.0f;
    }
}

void GameControl::OnFirstFrame() {
    Runner->SetGravityScale(Def.GravityFactor);
    Pools[PoolSlot::Walls].Spawn.Subscribe([this](SpawnEventArgs& args) { OnWallSpawn(args); });
    if (Session->Reopen) {
        ReplayBook::Return place = *Session->Reopen;
        Session->Reopen.reset();
        Display->SetShown(false);
        GameOverReopened.Raise(place);
        return;
    }
    if (Session->GameStarted) {
        SceneBeginning_ = true;
        BeginGame();
        SceneBeginning_ = false;
        return;
    }
    Display->SetShown(false);
    ShowDailyBest();
    Screens->Open(GameScreen::Start);
}

void GameControl::OnFrame() {
    // Taco Time runs on unpaused frame time.
    if (Rules.TickTacoTime(Time::DeltaTime())) SetInTacoTime(false);
    if (RunTape* tape = Tape()) tape->AfterControllerFrame(*this);
}

void GameControl::OnPhysicsStep() {
    // Counted in physics steps, which stand still while paused.
    if (Rules.TickLevelClock(Time::DeltaTime())) SetLevel(Rules.Level() + 1);
}

void GameControl::OnApplicationPause(bool paused) {
    // Coming back changes nothing: the player resumes with the play button.
    if (Rules.InGame() && paused) RequestPause(true);
}

void GameControl::OnApplicationLeave() {
    // A page left in mid-run may come back: the run stays paused, and is entered again later.
    if (Rules.InGame()) RequestPause(true);
    EnterOnLeaving();
    Scores::SaveBeforeExit();
}

void GameControl::EnterOnLeaving() {
    if (!RunBegun || RunOver) return;
    if (Session->KeepsTable) EnterRun();
    RunTape* tape = Tape();
    if (!tape) return;
    // The tape ends the run's replay here, so that checking it stops where the entry was made.
    if (!tape->Replaying()) tape->Commanded(RunTape::Command::Leave);
    const double endedAt = Died_ ? DiedAt_ : Time::GameTime();
    tape->Ended({.Score = Rules.Score(),
                 .Level = Rules.Level(),
                 .ScoreAdded = ScoreAdded,
                 .Walls = WallsCleared_,
                 .Seconds = endedAt - RunStartedAt_,
                 .Left = true});
}

// --- Properties ---

void GameControl::SetInGame(bool value) {
    if (!Rules.SetInGame(value)) return;
    KeepScreenOnWhilePlaying();
    if (value) {
        Sounds.BackgroundMusic->Play();
        return;
    }
    Sounds.BackgroundMusic->Stop();
    SetInTacoTime(false);
    for (ScrollingObject* obj : ScrollingObjects_) obj->SetAtRest(true);
    StartRoutine(WaitForRestart());
}

void GameControl::SetInTacoTime(bool value) {
    if (!Rules.SetInTacoTime(value)) return;
    SpawnPool& walls = Pools[PoolSlot::Walls];
    SpawnPool& tacos = Pools[PoolSlot::Tacos];
    SpawnPool& tacoTimeTacos = Pools[PoolSlot::TacoTimeTacos];
    if (value) {
        Pools.SetIngredientFactor(0.0f);
        if (!Def.NoObjects) {
            tacos.SpawnTimeFactor = Rules.TacoSpawnTimeFactor();
            tacoTimeTacos.SpawnTimeFactor = Def.TacoTimeTacosFactor;
        }
        WallSpawnTimeLow = walls.SpawnTimeLow;
        WallSpawnTimeHigh = walls.SpawnTimeHigh;
        walls.SpawnTimeLow = Rules.TacoTimeWallSpawn();
        walls.SpawnTimeHigh = Rules.TacoTimeWallSpawn();
        walls.GenerateNextSpawnTime();
        Pools[PoolSlot::WallTacos].DestroyAll();
        Sounds.TacoTimeSounds.PlayNext();
        Buzz(TacoTimeBuzzMs);
        StartRoutine(PlayMusic());
        Display->BlinkTacoTime(Def.TacoTimeLimit);
        Runner->SetInTacoTime(true);
        return;
    }
    Sounds.MexicanHatDance->Pause();
    Display->StopTacoTime();
    // A run that ends in Taco Time ends in silence, like any other.
    if (Rules.InGame()) Sounds.BackgroundMusic->Play();
    if (!Def.NoWalls) walls.SpawnTimeFactor = 1.0f;
    if (!Def.NoObjects) {
        Pools.SetIngredientFactor(1.0f);
        tacos.SpawnTimeFactor = Rules.TacoSpawnTimeFactor();
        tacos.GenerateNextSpawnTime();
        tacoTimeTacos.SpawnTimeFactor = 0.0f;
    }
    walls.SpawnTimeLow = WallSpawnTimeLow;
    walls.SpawnTimeHigh = WallSpawnTimeHigh;
    walls.GenerateNextSpawnTime();
    Runner->SetInTacoTime(false);
}

void GameControl::SetIsPaused(bool value) {
    if (!Rules.SetIsPaused(value)) return;
    KeepScreenOnWhilePlaying();
    if (value) {
        Time::SetTimeScale(0.0f);
        AudioListener::SetPause(true);
        Display->ShowPaused(true);
        return;
    }
    Display->ShowPaused(false);
    AudioListener::SetPause(false);
    Time::SetTimeScale(1.0f);
}

void GameControl::KeepScreenOnWhilePlaying() {
    // A run is played without touching the screen for a while: it must not dim meanwhile. A
    // paused run may: the player has put the phone down.
    ZEngine::Application::KeepScreenOn(Rules.IsUpdating());
}

void GameControl::Buzz(int milliseconds) {
    // Muting is the player's "leave me alone": no buzz either.
    if (AudioListener::Volume() == 0.0f) return;
    ZEngine::Application::Vibrate(milliseconds);
}

int GameControl::TopScore() const { return Session->KeepsTable ? Scores::HighScore() : 0; }

RunTape* GameControl::Tape() const { return Session ? Session->Tape : nullptr; }

bool GameControl::LiveInputIgnored() const {
    const RunTape* tape = Tape();
    return tape && tape->Replaying() && !ApplyingTape_;
}

void GameControl::RequestPause(bool value) {
    if (LiveInputIgnored() || Rules.IsPaused() == value) return;
    SetIsPaused(value);
    RunTape* tape = Tape();
    if (tape && !tape->Replaying())
        tape->Commanded(value ? RunTape::Command::Pause : RunTape::Command::Resume);
}

bool GameControl::TapedJumpNow() {
    RunTape* tape = Tape();
    return tape && tape->Replaying() && tape->TapNow();
}

bool GameControl::LiveJumpReachesRun() {
    RunTape* tape = Tape();
    if (!tape) return true;
    if (tape->Replaying()) return false;
    tape->Tapped();
    return true;
}

void GameControl::ApplyTapedCommand(RunTape::Command command) {
    ApplyingTape_ = true;
    switch (command) {
        case RunTape::Command::Begin:
            if (Screens->IsTop(GameScreen::Start)) Screens->Close();
            BeginGame();
            break;
        case RunTape::Command::Pause:
            RequestPause(true);
            break;
        case RunTape::Command::Resume:
            RequestPause(false);
            break;
        case RunTape::Command::Leave:
            EnterOnLeaving();
            break;
    }
    ApplyingTape_ = false;
}

void GameControl::SetScore(int value) {
    // A zero score takes every assignment, so a new run always labels its 0.
    if (!Rules.AcceptsScore(value)) return;
    const int topScore = TopScore();
    const RunRules::ScoreChange change = Rules.SetScore(value, topScore);
    if (change.TopScorePassed) {
        Sounds.HighScoreSounds.PlayNext();
        Display->BlinkNewHighScore(Def.HighScoreBlinkSeconds);
    }
    Display->ShowScore(Rules.Score());
    if (Rules.Score() != 0) {
        Sounds.ScoreSound->Play();
        if (RunTape* tape = Tape()) tape->ScoreChanged(Rules.Score());
    }
    if (change.LevelByPoints) SetLevel(*change.LevelByPoints);
    if (change.BestRaised) {
        SetHighScore();
        if (topScore > 0 && !NewHighScoreReached) {
            Display->BlinkHighScore(Def.HighScoreBlinkSeconds);
            NewHighScoreReached = true;
        }
    }
}

void GameControl::SetHighScore() {
    const int topScore = TopScore();
    Display->ShowHighScore(Rules.BestScore(), topScore > 0 && Rules.Score() > topScore);
}

void GameControl::SetLevel(int value) {
    const RunRules::LevelChange change = Rules.SetLevel(value);
    if (!change.Changed) return;
    if (change.Announced) {
        Sounds.NewLevelSounds.PlayNext();
        Display->BlinkNewLevel(Def.NewLevelBlinkSeconds);
        Pools[PoolSlot::Tacos].SpawnTimeFactor = Rules.TacoSpawnTimeFactor();
    }
    SetSpeedFactor(change.SpeedFactor);
    Display->ShowLevel(Rules.Level());
}

void GameControl::SetSpeedFactor(float value) {
    if (!Rules.SetSpeedFactor(value)) return;
    const float speed = Rules.SpeedFactor() * Def.ScrollSpeed;
    for (ScrollingObject* obj : ScrollingObjects_) {
        if (!obj->AtRest()) obj->SetScrollSpeed(speed);
    }
    Runner->SetAnimationSpeed(Def.AnimationSpeed * Rules.SpeedFactor());
}

void GameControl::JumpSounded() {
    // The Taco Time and start fanfares are not talked over by a jump sound.
    const bool fanfare = Sounds.TacoTimeSounds.Source->IsPlaying() || Sounds.StartSounds.Source->IsPlaying();
    if (!fanfare) Sounds.JumpSounds.PlayNext();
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
    if (LiveInputIgnored() && !SceneBeginning_) return;
    if (RunTape* tape = Tape(); tape && !tape->Replaying() && !SceneBeginning_)
        tape->Commanded(RunTape::Command::Begin);
    WallsCleared_ = 0;
    RunStartedAt_ = Time::GameTime();
    Rules.BeginRun(TopScore());
    RunBegun = true;
    SetHighScore();
    Session->GameStarted = true;
    Display->SetShown(true);
    SetScore(0);
    SetLevel(Def.StartingLevel);
    // The listener volume is the only record of mute that survives a reload.
    if (AudioListener::Volume() == 0.0f) Mute();
    SetInGame(true);
    Sounds.StartSounds.PlayNext();
}

void GameControl::CharacterDied() {
    DiedAt_ = Time::GameTime();
    Died_ = true;
    if (RunTape* tape = Tape()) tape->Died();
    Sounds.JumpSounds.Source->Stop();
    Sounds.DieSounds.PlayNext();
    Buzz(DeathBuzzMs);
    StartRoutine(WaitForDeath());
    SetInGame(false);
}

Routine GameControl::WaitForDeath() {
    while (Runner->Position().y > Runner->GroundHeight()) co_await WaitSeconds{DeathPollSeconds};
    const Vec2 landed = Runner->Position();
    Dust->SetPosition({landed.x, landed.y - 1.0f});
    Dust->SetActive(true);
    co_await WaitSeconds{Def.ConfusionDelaySeconds};
    const Vec2 now = Runner->Position();
    Confusion->SetPosition({now.x - 0.5f, now.y + 1.0f});
    Confusion->SetActive(true);
}

Routine GameControl::WaitForRestart() {
    co_await WaitSeconds{Def.GameOverDelaySeconds};
    if (Session->KeepsTable) {
        EnterRun();
        if (Session->Day) DailyBest::Offer(static_cast<int>(Session->Day), Rules.Score());
    }
    RunOver = true;
    RunEnd end{.Score = Rules.Score(),
               .Level = Rules.Level(),
               .ScoreAdded = ScoreAdded,
               .Walls = WallsCleared_,
               .Seconds = DiedAt_ - RunStartedAt_};
    if (RunTape* tape = Tape()) tape->Ended(end);
    RunEnded.Raise(end);
    // The game-over screen shows the run's score now: the run's labels and buttons would only
    // show through its edges.
    Display->SetShown(false);
    // Between runs, never during one: the moment the page may offer itself for the home screen.
    ZEngine::Application::OfferInstallation();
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
    while (Sounds.TacoTimeSounds.Source->IsPlaying()) co_await WaitSeconds{MusicPollSeconds};
    // Taco Time, or the run, may have ended while the fanfare played.
    if (!Rules.InTacoTime() || !Rules.InGame()) co_return;
    Sounds.BackgroundMusic->Pause();
    Sounds.MexicanHatDance->Play();
}

void GameControl::Restart() {
    if (LiveInputIgnored()) return;  // a replay ends with its run
    Screens->CloseAll();
    Scene& scene = Object().GetScene();
    scene.LoadScene(scene.BuildIndex());
}

void GameControl::BeginDailyRun() {
    if (LiveInputIgnored()) return;
    Session->NextDay = DailyRun::Today();
    Restart();
}

unsigned GameControl::DailyRunDay() const { return Session->Day; }

void GameControl::ShowDailyBest() {
    if (!DailyText) return;
    const std::uint32_t day = DailyRun::Today();
    const int best = Session->KeepsTable ? DailyBest::Of(static_cast<int>(day)) : 0;
    const unsigned year = day / 10000, month = day / 100 % 100, date = day % 100;
    char text[96];
    if (best > 0)
        std::snprintf(text, sizeof text, "Daily run of %04u-%02u-%02u: best %d", year, month, date, best);
    else
        std::snprintf(text, sizeof text, "Daily run of %04u-%02u-%02u: no run yet", year, month, date);
    DailyText->SetText(text);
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
    RequestPause(!Rules.IsPaused());
}

void GameControl::OpenHelpScreen() {
    if (Rules.InGame()) RequestPause(true);
    Screens->Open(GameScreen::Help);
}

void GameControl::Mute() {
    AudioListener::SetVolume(0.0f);
    Display->ShowMuted(true);
}

void GameControl::Unmute() {
    AudioListener::SetVolume(1.0f);
    Display->ShowMuted(false);
}

// --- Wall spawns ---

void GameControl::OnWallSpawn(SpawnEventArgs& args) {
    auto* wall = dynamic_cast<::Wall*>(args.Spawn());
    if (Rules.InTacoTime()) return;
    const Vec2 wallPosition = wall->Object().Position();
    if (Random::Range(1, 100) <= Def.TacoPercentChance) {
        auto& taco = dynamic_cast<WallTaco&>(Pools[PoolSlot::WallTacos].OnSpawn());
        taco.Wall = wall;
        taco.Object().SetPosition({wallPosition.x, wallPosition.y + Def.WallTacoHeight});
    }
    SceneObject& marker = Tell->Object();
    marker.SetPosition({wallPosition.x + Def.TellLeadSpeed * Def.TellSecondsBeforeWall * Rules.SpeedFactor(),
                        marker.Position().y});
    marker.SetActive(true);
    marker.GetComponent<ScrollingObject>()->SetAtRest(false);
}

ReplayBook* GameControl::Replays() const { return Session ? Session->Replays : nullptr; }
