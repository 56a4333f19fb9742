// GameControl: the one controller of the game scene. It holds the tuning of the run (Def) and
// the run's rules (RunRules: in game, paused, Taco Time, score, level, speed factor), and
// applies every change the rules report to the rest of the scene at once: labels, sounds, pools,
// every scrolling object and the character. It is the run that the world reads (RunView); the scene hands it
// to every world object, and it must be created before any scrolling object or pool, which register with it
// or read it then. At the end of a run it announces RunEnded; the game-over screen listens. Nothing of it is
// static: all it keeps across a reload is in the scene's RunSession.
//
// Setters return at once when the value does not change (the score has its own guard), so
// labels, sounds and bodies are touched, and label strings built, only on real changes.
// Its parts are set by the scene and checked once when the scene is built (FirstMissing): each
// side sees the controller through a narrow port: the world through RunView, the character
// through CharacterRun, the screens through ScreenRun.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/CharacterRun.h"
#include "game/ReplayBook.h"
#include "game/RunEnd.h"
#include "game/RunPools.h"
#include "game/RunSounds.h"
#include "game/RunTape.h"
#include "game/ScreenRun.h"
#include "persistence/SavedScore.h"
#include "rules/RunDef.h"
#include "rules/RunRules.h"
#include "world/RunView.h"

namespace ZEngine {
class Animator;
class AudioSource;
class Label;
class SceneObject;
class SpriteRenderer;
}  // namespace ZEngine
class RunDisplay;
class Runner;
class ScreenFlow;
class ScrollingObject;
struct RunSession;
struct SpawnEventArgs;

class GameControl : public ZEngine::Component, public RunView, public CharacterRun, public ScreenRun {
  public:
    // --- Tuning (the scene may override any of it before the controller is created) ---
    RunDef Def;
    std::string DownloadLink;  // the store page; set from the build settings at construction
    std::string GameName = "Zandoro!";

    // --- Parts, set by the scene (checked when it is built: FirstMissing) ---
    RunSession* Session = nullptr;                // owned by the scene's builder; outlives the scene
    ScreenFlow* Screens = nullptr;                // the scene's screens
    ::Runner* Runner = nullptr;                   // the character
    RunDisplay* Display = nullptr;                // the run's labels and buttons
    RunPools Pools;                               // every spawn pool, by slot
    RunSounds Sounds;                             // the scene fills their clips and sources
    ZEngine::SceneObject* ScoreCanvas = nullptr;  // parent of the score pop-ups
    ZEngine::Label* DailyText = nullptr;          // the start screen's line on the daily run; optional
    ZEngine::SceneObject* Confusion = nullptr;    // death effects
    ZEngine::SceneObject* Dust = nullptr;
    ZEngine::Animator* Explosion = nullptr;  // the one wall explosion effect
    ZEngine::SpriteRenderer* Tell =
        nullptr;  // the wall warning marker; its object carries Tell and a scroller

    // --- Run state visible to others ---
    bool NewHighScoreReached = false;  // the high-score label has blinked in this scene
    bool ScoreAdded = false;           // the finished run entered the top-ten table

    // Raised once the finished run has been entered into the table and saved, 4 s of game time
    // after the death; its handlers show the game-over screen.
    ZEngine::Event<RunEnd> RunEnded;
    // Raised on the first frame of a scene rebuilt after watching a replay (the session's
    // Reopen), instead of the start screen or a new run: the game-over screen opens itself again.
    ZEngine::Event<ReplayBook::Return> GameOverReopened;

    GameControl();

    // The name of the first part the scene left out (here, in the display, the screens, the
    // pools or the sounds), or nullptr when the scene is whole.
    const char* FirstMissing() const;

    // --- Properties ---
    bool InGame() const override { return Rules.InGame(); }
    // true: plays the background music. false: stops it, ends Taco Time (which then starts no
    // music), puts every scrolling object at rest and starts the game-over wait. An unchanged
    // value does nothing.
    void SetInGame(bool value);
    bool InTacoTime() const { return Rules.InTacoTime(); }
    // Enters or leaves Taco Time (pools, walls, music, blinking, character). Unchanged: nothing,
    // so a second taco does not restart the timer. Leaving stops the Taco Time text's blinking,
    // and goes back to the background music only while the run goes on.
    void SetInTacoTime(bool value);
    bool IsPaused() const override { return Rules.IsPaused(); }
    // true: time scale 0, audio paused, play button shown; false: the reverse. Unchanged: nothing.
    void SetIsPaused(bool value);
    // A run is in progress and not paused: the condition of per-frame game logic elsewhere.
    bool IsUpdating() const override { return Rules.IsUpdating(); }
    int Score() const override { return Rules.Score(); }
    // Ignored when the score is non-zero and either no run is in progress or the value is
    // unchanged; while the score is 0 every assignment applies (0 to 0 included). Updates the
    // label, plays the score sound for a non-zero score, follows the high score, and with
    // LevelChangeByPoints sets the level.
    void SetScore(int value) override;
    int Level() const override { return Rules.Level(); }
    // Sets the speed factor and the level label; above level 1 also plays a new-level sound,
    // blinks NewLevelText and sets the Tacos pool's factor. Unchanged: nothing (a score-driven
    // level would otherwise fanfare on every point).
    void SetLevel(int value);
    float SpeedFactor() const { return Rules.SpeedFactor(); }
    // Moves every registered scrolling object that is not at rest at value x ScrollSpeed and sets
    // the character's animation speed. Unchanged (float equality): nothing.
    void SetSpeedFactor(float value);

    // Replaying: whether the tape taps the run in this frame (asked once a frame, while it updates).
    bool TapedJumpNow() override;
    // A live jump reached the run: told to the session's tape; false while a replay plays, whose
    // taps come from its tape alone.
    bool LiveJumpReachesRun() override;
    // A replay's command, carried out as the player's was (Begin as the start screen's Play).
    void ApplyTapedCommand(RunTape::Command command);
    // A wall was cleared (jumped or blown up); counted for the run's end.
    void CountWallCleared() override { ++WallsCleared_; }
    // --- The rest of the run as the character reads it (CharacterRun) ---
    const RunDef& Tuning() const override { return Def; }
    void JumpSounded() override;
    void StartTacoTime() override { SetInTacoTime(true); }
    SpawnPool& ScorePopUps() override { return Pools[PoolSlot::ScoreTexts]; }
    // "I just got a score of N in Zandoro!" with this run's score.
    std::string SocialText() const override;
    // SocialText followed by " Download it at DownloadLink!".
    std::string SocialTextWithLink() const override;
    const std::string& StoreLink() const override { return DownloadLink; }
    const std::string& Name() const override { return GameName; }
    bool EnteredTable() const override { return ScoreAdded; }
    void ListenForRunEnd(std::function<void(RunEnd&)> handler) override {
        RunEnded.Subscribe(std::move(handler));
    }
    ReplayBook* Replays() const override;
    void ListenForReopen(std::function<void(const ReplayBook::Return&)> handler) override {
        GameOverReopened.Subscribe(
            [handler = std::move(handler)](ReplayBook::Return& place) { handler(place); });
    }

    // --- The run as the world reads it (RunView) ---
    // SpeedFactor x ScrollSpeed.
    float WorldSpeed() const override { return Rules.SpeedFactor() * Def.ScrollSpeed; }
    // WallMinY, WallMaxY, WallLevelReduction and MaxWallHeight.
    WallHeights WallHeightBounds() const override;
    float GroundWidth() const override { return GroundWidth_; }
    void SetGroundWidth(float width) override { GroundWidth_ = width; }
    // Registers a scrolling object for speed changes; called by each one when it is created.
    void AddScrollingObject(ScrollingObject& obj) override;
    ZEngine::Animator& BlastEffect() override { return *Explosion; }
    ZEngine::AudioSource& BlastSound() override { return *Sounds.ExplosionSound; }
    ZEngine::SceneObject& ScorePopUpLayer() override { return *ScoreCanvas; }
    const std::vector<ScrollingObject*>& ScrollingObjects() const { return ScrollingObjects_; }
    // The fixed wall interval of Taco Time, TacoTimeLimit / WallsDuringTacoTime, set at creation.
    float TacoTimeWallSpawn() const { return Rules.TacoTimeWallSpawn(); }

    // --- Run lifecycle (buttons and the character call these) ---
    // Starts a run: reads the top score, resets score and level, sets InGame, plays a start sound.
    void BeginGame() override;
    // Ends the run: death sound, death effects, and 4 s of game time later the table entry and
    // RunEnded.
    void CharacterDied() override;
    // Clears the dialog stack and reloads the scene; the new controller begins a run at once.
    // Ignored while a replay plays.
    void Restart() override;
    // As Restart, into today's daily run: the day's seed, so the same walls and items for
    // everyone who plays it that day. Ignored while a replay plays.
    void BeginDailyRun() override;
    // The day of this run when it is a daily run (YYYYMMDD), else 0.
    unsigned DailyRunDay() const;
    // Ends the run and quits the application; does nothing while the editor flag is set (tests
    // set it; the game itself has no editor).
    void Quit() override;
    // Toggles IsPaused (the pause and play buttons). Outside a run (on a screen, or in the 4 s
    // after a death) it only ever unpauses, so the game-over screen always comes.
    void Pause();
    // Pauses a run in progress (if not paused yet) and shows the help screen; closing it does
    // not unpause. After a death it shows the help without pausing.
    void OpenHelpScreen() override;
    // Listener volume 0; shows the unmute button.
    void Mute();
    // Listener volume 1; shows the mute button.
    void Unmute();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnApplicationPause(bool paused) override;
    // Leaving during a run or in the 4 s after a death enters the run into the table as a
    // finished run would be, and stores a table whose last save did not go through.
    void OnApplicationLeave() override;

  private:
    // Colours and fills the high-score label.
    void SetHighScore();
    // "Daily run of DAY: best SCORE" on the start screen.
    void ShowDailyBest();
    // Bonus taco and warning marker for each wall spawned outside Taco Time.
    void OnWallSpawn(SpawnEventArgs& args);
    // Holds the screen on exactly while a run is played (in a run and not paused).
    void KeepScreenOnWhilePlaying();
    // A short vibration, unless the game is muted.
    void Buzz(int milliseconds);
    RunTape* Tape() const;
    // The table's best score, or 0 in a session that keeps no table.
    int TopScore() const;
    // A replay ignores the live player: pause requests, Play and taps come from the tape.
    bool LiveInputIgnored() const;
    // SetIsPaused for the live player and the tape: tells the recording tape of a change.
    void RequestPause(bool value);
    ZEngine::Routine WaitForDeath();
    ZEngine::Routine WaitForRestart();
    ZEngine::Routine PlayMusic();
    // Offers this scene's run to the table and saves. A run entered before (on leaving a page that
    // then came back) replaces its old row, so one run never holds two rows.
    void EnterRun();
    // The player leaves before the game-over wait entered the run: enters it as it stands, and
    // ends the tape's replay with the leave.
    void EnterOnLeaving();

    RunRules Rules{Def};
    float GroundWidth_ = 0.0f;                        // published by the ground tiles
    std::vector<ScrollingObject*> ScrollingObjects_;  // never shrinks
    float WallSpawnTimeLow = 0.0f;  // the wall pool's bounds, held while Taco Time overrides them
    float WallSpawnTimeHigh = 0.0f;
    int WallsCleared_ = 0;
    double RunStartedAt_ = 0.0;            // game time of BeginGame
    double DiedAt_ = 0.0;                  // game time of the death
    bool Died_ = false;                    // the character died in this scene's run
    bool ApplyingTape_ = false;            // a replayed command is being carried out
    bool SceneBeginning_ = false;          // the run begins by itself on the first frame (not a command)
    bool RunBegun = false;                 // BeginGame ran in this scene
    bool RunOver = false;                  // the game-over wait entered the run: nothing is left to enter
    std::optional<SavedScore> EnteredRow;  // the row this run put in the table, if any
};
