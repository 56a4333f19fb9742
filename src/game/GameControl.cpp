/*
 * Carries one run from start to game over, keeping spawn pools, sounds, labels, buttons and the
 * character in step with it. Rules holds the run's state: the setters here ask it first and act on
 * the scene only when it reports a change. Start, pause and jump commands pass a replay check, so
 * that a tape can record them or give them in the player's place. A death starts two routines side
 * by side, one for the effects around the body, one that enters the score and raises RunEnded.
 * Restart loads the scene again, and Session tells the new scene to begin at once.
 */
#include "game/GameControl.h"

#include <cstdio>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Settings.h"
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
#include "game/RunTape.h"
#include "presentation/Dialogs.h"
#include "persistence/DailyBest.h"
#include "persistence/Scores.h"
#include "rules/DailyRun.h"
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
// Felt, not heard: a thud at death, a shorter nudge as Taco Time starts.
constexpr int DeathBuzzMs = 120;
constexpr int TacoTimeBuzzMs = 60;
constexpr double MusicPollSeconds = 0.5;

void Show(Button* button, bool shown) { button->Object().SetActive(shown); }

// Labels "PREFIX N" are written through a buffer on the stack: a score changes many times a
// run, and the label keeps its own storage, so no change allocates.
void SetNumberText(Label& label, const char* prefix, int value) {
    // Room for the short prefixes used here and the longest int, 11 characters with its sign;
    // snprintf would cut a longer text, not overrun the buffer.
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
    // GameStarted is set by the first BeginGame, so a scene loaded again by Restart skips the
    // start screen. SceneBeginning_ marks this automatic start: BeginGame then runs even during a
    // replay and puts no Begin command on the tape.
    if (Session->GameStarted) {
        SceneBeginning_ = true;
        BeginGame();
        SceneBeginning_ = false;
        return;
    }
    RunDisplay->SetActive(false);
    ShowDailyBest();
    Dialogs->Push(StartScreen);
}

void GameControl::OnFrame() {
    // Taco Time runs on unpaused frame time.
    if (Rules.TickTacoTime(Time::DeltaTime())) SetInTacoTime(false);
    // Stays after the Taco Time tick, so that the tape meets the run with this frame's Taco Time
    // already settled.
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
    // RunBegun without RunOver also covers the delay between a death and the game-over screen,
    // when InGame is already false but WaitForRestart has not yet entered the score.
    if (Session->KeepsTable && RunBegun && !RunOver) EnterRun();
    Scores::SaveBeforeExit();
}

// --- Properties ---

void GameControl::SetInGame(bool value) {
    // Rules changes first, and the steps below rely on it: with InGame already false,
    // SetInTacoTime(false) does not start the background music again after the Stop.
    if (!Rules.SetInGame(value)) return;
    KeepScreenOnWhilePlaying();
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
    // A repeated value must stop here: a second start would save the Taco Time wall bounds over
    // the normal ones, and the end of Taco Time could not bring the normal ones back.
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
        // Drawn again after the bounds change, here and at the end of Taco Time, so that the wait
        // for the next wall comes from the new bounds and not from the old.
        Walls->GenerateNextSpawnTime();
        WallTacos->DestroyAll();
        TacoTimeSounds.PlayNext();
        Buzz(TacoTimeBuzzMs);
        // Only the wait for the fanfare starts here; PlayMusic changes the tune once the fanfare
        // is over.
        StartRoutine(PlayMusic());
        InTacoTimeText->Blink(Def.TacoTimeLimit);
        // Has to happen within this call: on catching a wall taco the character scores the wall
        // right after starting Taco Time, and blows it up only if its own flag is already set.
        Character->SetInTacoTime(true);
        return;
    }
    MexicanHatDance->Pause();
    InTacoTimeText->StopBlinking();
    // A run that ends in Taco Time ends in silence, like any other.
    if (Rules.InGame()) BackgroundMusic->Play();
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
    // Switches the state without telling the tape; player commands go through RequestPause, which
    // does.
    if (!Rules.SetIsPaused(value)) return;
    KeepScreenOnWhilePlaying();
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

// With no table kept the score to beat is 0, which SetScore and SetHighScore take as none: the
// high score label then neither blinks nor turns red.
int GameControl::TopScore() const { return Session->KeepsTable ? Scores::HighScore() : 0; }

RunTape* GameControl::Tape() const { return Session ? Session->Tape : nullptr; }

// ApplyingTape_ is what tells the tape's own commands from the player's, since both go through the
// same methods: during a replay a press on pause is dropped, while the tape's Pause gets through.
bool GameControl::LiveInputIgnored() const {
    const RunTape* tape = Tape();
    return tape && tape->Replaying() && !ApplyingTape_;
}

void GameControl::RequestPause(bool value) {
    // A request for the state the run is already in ends here too, so it leaves no second command
    // on the tape. Help opened in a paused run, for example, records nothing.
    if (LiveInputIgnored() || Rules.IsPaused() == value) return;
    SetIsPaused(value);
    RunTape* tape = Tape();
    if (tape && !tape->Replaying()) tape->Commanded(value ? RunTape::Command::Pause : RunTape::Command::Resume);
}

bool GameControl::TapedJumpNow() {
    RunTape* tape = Tape();
    return tape && tape->Replaying() && tape->TapNow();
}

bool GameControl::LiveJumpReachesRun() {
    // The tap is recorded before the character decides whether it can jump. A replayed tap goes
    // through the same TakeJump test, so one made while falling is ignored there as well.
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
        // A replay begins without a press on the start screen, so the screen is taken away here,
        // but only if it is the one on top.
        if (Dialogs->Top() == StartScreen) Dialogs->Pop();
        BeginGame();
        break;
    case RunTape::Command::Pause: RequestPause(true); break;
    case RunTape::Command::Resume: RequestPause(false); break;
    }
    ApplyingTape_ = false;
}

void GameControl::SetScore(int value) {
    // A zero score takes every assignment, so a new run always labels its 0.
    if (!Rules.AcceptsScore(value)) return;
    // Read once, before the new score is handed over, so that the rules and the blink test below
    // compare with the same earlier best.
    const int topScore = TopScore();
    const RunRules::ScoreChange change = Rules.SetScore(value, topScore);
    if (change.TopScorePassed) {
        HighScoreSounds.PlayNext();
        NewHighScoreText->Blink(Def.HighScoreBlinkSeconds);
    }
    SetNumberText(*ScoreText, "Score: ", Rules.Score());
    // The 0 that opens a run is labelled but makes no sound and is not told to the tape.
    if (Rules.Score() != 0) {
        ScoreSound->Play();
        if (RunTape* tape = Tape()) tape->ScoreChanged(Rules.Score());
    }
    if (change.LevelByPoints) SetLevel(*change.LevelByPoints);
    if (change.BestRaised) {
        SetHighScore();
        // The label blinks once, the first time the best is raised above an earlier one. With an
        // empty table there is nothing to beat, so the label follows the score without blinking.
        if (topScore > 0 && !NewHighScoreReached) {
            HighScoreText->Object().GetComponent<Blinking>()->Blink(Def.HighScoreBlinkSeconds);
            NewHighScoreReached = true;
        }
    }
}

void GameControl::SetHighScore() {
    const int topScore = TopScore();
    // Strictly above: with a top score of 50, a score of 50 leaves the colour alone and 51 turns
    // it red.
    if (topScore > 0 && Rules.Score() > topScore) HighScoreText->SetColor(Color::Red());
    SetNumberText(*HighScoreText, "High Score: ", Rules.BestScore());
}

void GameControl::SetLevel(int value) {
    // Reached from the level clock, from points and from BeginGame. The rules settle the level and
    // its speed; only an announced change plays the sound, blinks the text and renews the taco
    // spawn factor.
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
    // World and running animation are scaled by the same factor, so the legs keep pace with the
    // ground. With a ScrollSpeed of 4 and a factor of 1.5, moving objects get 6; those at rest are
    // passed over and stay still.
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
    // A press on Play starts the run in this very frame, and the screen is gone by now: that
    // press was the screen's, not a jump.
    if (events && events->PressTakenThisFrame()) return false;
    // A new touch is tested by its own finger id, as the plain pointer test may not speak for that
    // finger. Only the first touch is looked at; in any other phase the pointer test below
    // decides.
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

// Keeps a plain pointer and never drops it: the object must live as long as the controller goes on
// setting speeds and stopping the world.
void GameControl::AddScrollingObject(ScrollingObject& obj) { ScrollingObjects_.push_back(&obj); }

// --- Run lifecycle ---

void GameControl::BeginGame() {
    // During a replay only the tape's Begin and the scene's own start get past this line; a live
    // press on Play does not.
    if (LiveInputIgnored() && !SceneBeginning_) return;
    if (RunTape* tape = Tape(); tape && !tape->Replaying() && !SceneBeginning_) tape->Commanded(RunTape::Command::Begin);
    WallsCleared_ = 0;
    RunStartedAt_ = Time::GameTime();
    // Must come before the labels and setters below, which read the score, best and level of the
    // new run from Rules.
    Rules.BeginRun(TopScore());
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
    // Taken at the death itself, not when the result is put together, so the run's length leaves
    // out the game-over delay: begun at 10.0 and dead at 42.5 gives 32.5 seconds.
    DiedAt_ = Time::GameTime();
    if (RunTape* tape = Tape()) tape->Died();
    JumpSounds.Source->Stop();
    DieSounds.PlayNext();
    Buzz(DeathBuzzMs);
    StartRoutine(WaitForDeath());
    // Also starts WaitForRestart, which runs alongside WaitForDeath; neither waits for the other.
    SetInGame(false);
}

Routine GameControl::WaitForDeath() {
    while (Character->Object().Position().y > Character->MinYPosition) co_await WaitSeconds{DeathPollSeconds};
    // The loop ends at once for a death on the ground; one in the air is polled until the body is
    // down, so the dust rises where it lands.
    const Vec2 landed = Character->Object().Position();
    Dust->SetPosition({landed.x, landed.y - 1.0f});
    Dust->SetActive(true);
    co_await WaitSeconds{Def.ConfusionDelaySeconds};
    // Read again, as the body may have moved during the delay. From a centre at (-3, -1.4) the
    // confusion shows at (-3.5, -0.4).
    const Vec2 now = Character->Object().Position();
    Confusion->SetPosition({now.x - 0.5f, now.y + 1.0f});
    Confusion->SetActive(true);
}

Routine GameControl::WaitForRestart() {
    co_await WaitSeconds{Def.GameOverDelaySeconds};
    if (Session->KeepsTable) {
        // Comes before the RunEnd is filled, because it sets the ScoreAdded reported there.
        EnterRun();
        if (Session->Day) DailyBest::Offer(static_cast<int>(Session->Day), Rules.Score());
    }
    // From here on OnApplicationLeave no longer enters this run.
    RunOver = true;
    RunEnd end{.Score = Rules.Score(),
               .Level = Rules.Level(),
               .ScoreAdded = ScoreAdded,
               .Walls = WallsCleared_,
               .Seconds = DiedAt_ - RunStartedAt_};
    if (RunTape* tape = Tape()) tape->Ended(end);
    RunEnded.Raise(end);
    // Between runs, never during one: the moment the page may offer itself for the home screen.
    ZEngine::Application::OfferInstallation();
}

void GameControl::EnterRun() {
    const SavedScore row(Rules.Level(), Rules.Score());
    // A run can be entered more than once, each time the page is left and again at its end, yet
    // keeps one row. Left at level 2 with 30 points and ended at level 3 with 55, it has its first
    // row removed and the second added. With nothing changed since, the row stays and is only
    // saved.
    if (EnteredRow == row) {
        Scores::Save();
        return;
    }
    if (EnteredRow) Scores::Remove(*EnteredRow);
    ScoreAdded = Scores::Add(row.Level, row.Score);
    // Remembered only if the table took the row, so that a later call never removes an equal row
    // that this run did not add.
    EnteredRow.reset();
    if (ScoreAdded) EnteredRow = row;
    Scores::Save();
}

Routine GameControl::PlayMusic() {
    while (TacoTimeSounds.Source->IsPlaying()) co_await WaitSeconds{MusicPollSeconds};
    // Taco Time, or the run, may have ended while the fanfare played.
    if (!Rules.InTacoTime() || !Rules.InGame()) co_return;
    BackgroundMusic->Pause();
    MexicanHatDance->Play();
}

void GameControl::Restart() {
    if (LiveInputIgnored()) return;  // a replay ends with its run
    Dialogs->Clear();
    Scene& scene = Object().GetScene();
    // Loads the scene that is running now; its OnFirstFrame finds GameStarted set and begins the
    // next run directly.
    scene.LoadScene(scene.BuildIndex());
}

void GameControl::BeginDailyRun() {
    if (LiveInputIgnored()) return;
    // Set before the reload, for the next run; Day, which the present run reports under, is left
    // alone.
    Session->NextDay = DailyRun::Today();
    Restart();
}

unsigned GameControl::DailyRunDay() const { return Session->Day; }

void GameControl::ShowDailyBest() {
    if (!DailyText) return;
    const std::uint32_t day = DailyRun::Today();
    const int best = Session->KeepsTable ? DailyBest::Of(static_cast<int>(day)) : 0;
    // The day packs year, month and date into decimal digits: 10203 splits into 1, 2 and 3 and is
    // shown as 0001-02-03. A best of 0 counts as no run yet.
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
    Dialogs->Push(HelpScreen);
}

void GameControl::Mute() {
    // Exactly 0 is what Buzz and BeginGame compare with to recognise mute, so a merely very low
    // volume would not count.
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
    // A chance of 100, as AlwaysWallTacos sets it, passes for any draw up to 100; a chance of 0
    // passes for none.
    if (Random::Range(1, 100) <= Def.TacoPercentChance) {
        auto& taco = dynamic_cast<WallTaco&>(WallTacos->OnSpawn());
        // Through this link the character, on catching the taco, also scores the wall beneath it.
        taco.Wall = wall;
        taco.Object().SetPosition({wallPosition.x, wallPosition.y + Def.WallTacoHeight});
    }
    // One marker serves all walls: it is moved, shown and set scrolling again for each wall
    // outside Taco Time, and keeps its own height.
    SceneObject& marker = Tell->Object();
    marker.SetPosition(
        {wallPosition.x + Def.TellLeadSpeed * Def.TellSecondsBeforeWall * Rules.SpeedFactor(), marker.Position().y});
    marker.SetActive(true);
    marker.GetComponent<ScrollingObject>()->SetAtRest(false);
}
