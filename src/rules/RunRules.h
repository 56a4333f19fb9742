// RunRules: the rules of one run, with nothing of the engine: whether a run is in progress,
// paused or in Taco Time, the score and its guard, the best score shown, the level and its clock,
// the speed factor of a level, the Taco Time timer and the wall interval of Taco Time. Each
// setter returns whether anything changed (an unchanged value changes nothing); the controller
// maps every change onto labels, sounds, pools and bodies. Times are in seconds of whatever clock
// the caller ticks with.
#pragma once

#include <optional>

#include "rules/RunDef.h"

class RunRules {
  public:
    // What a score assignment changed.
    struct ScoreChange {
        bool Applied = false;              // the score took the value
        bool TopScorePassed = false;       // first time this run above a non-zero top score
        bool BestRaised = false;           // the best score shown follows the score upwards
        std::optional<int> LevelByPoints;  // with LevelChangeByPoints: the level the score gives
    };
    // What a level assignment changed.
    struct LevelChange {
        bool Changed = false;
        bool Announced = false;  // every level but 1 is announced (and sets the taco factor)
        float SpeedFactor = 0.0f;
    };

    // def must outlive the rules; it is read as it is at each call.
    explicit RunRules(const RunDef& def) : Def(def) {}

    // Fixes the Taco Time wall interval from the tuning as it is now, TacoTimeLimit /
    // WallsDuringTacoTime: unguarded, so no walls per Taco Time gives an endless interval.
    void FixTacoTimeWallSpawn();
    float TacoTimeWallSpawn() const { return TacoTimeWallSpawn_; }

    bool InGame() const { return InGame_; }
    bool SetInGame(bool value);
    // Entering starts the Taco Time timer from 0.
    bool InTacoTime() const { return InTacoTime_; }
    bool SetInTacoTime(bool value);
    bool IsPaused() const { return IsPaused_; }
    bool SetIsPaused(bool value);
    bool IsUpdating() const { return InGame_ && !IsPaused_; }

    // A new run: the best score shown starts at the top score and its fanfare may play again.
    void BeginRun(int topScore);
    int Score() const { return Score_; }
    // False when the score is non-zero and either no run is in progress or the value is the
    // same: while the score is 0 every assignment applies (0 to 0 included).
    bool AcceptsScore(int value) const { return Score_ == 0 || (InGame_ && value != Score_); }
    // Assigns an accepted score against the table's top score (0: an empty table).
    ScoreChange SetScore(int value, int topScore);
    // The best score shown: the top score at the run's start, then the score once it passes.
    int BestScore() const { return BestScore_; }

    int Level() const { return Level_; }
    LevelChange SetLevel(int value);
    // InitialSpeedFactor + SpeedIncrease x (level - 1).
    float SpeedFactorForLevel(int level) const;
    float SpeedFactor() const { return SpeedFactor_; }
    bool SetSpeedFactor(float value);
    // The Tacos pool's factor: 0 with NoObjects or in Taco Time; otherwise 4 from level 4 on, else 0.
    float TacoSpawnTimeFactor() const;

    // The points of a cleared wall whose centre stands at y: the first row of the table it
    // reaches, else the lowest points.
    static int WallPoints(const RunDef& def, float y);

    // One physics step of the level clock: while a run is in progress and levels go by time, true
    // when SecondsBetweenLevels have gathered since the last level (the clock then restarts).
    bool TickLevelClock(float seconds);
    // One frame of the Taco Time timer: while the run updates in Taco Time, true once
    // TacoTimeLimit has gathered since Taco Time began.
    bool TickTacoTime(float seconds);

  private:
    const RunDef& Def;
    bool InGame_ = false;
    bool InTacoTime_ = false;
    bool IsPaused_ = false;
    int Score_ = 0;
    int Level_ = 0;
    float SpeedFactor_ = 0.0f;
    float TacoTimeWallSpawn_ = 0.0f;
    int BestScore_ = 0;
    bool TopScorePassed_ = false;  // the fanfare of passing the top score has played in this run
    float SecondsSinceLastLevel = 0.0f;
    float TotalInTacoTime = 0.0f;
};
