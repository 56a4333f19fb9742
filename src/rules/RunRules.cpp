/*
 * Holds the state of one run and tells the caller what follows from each change. Score, level and
 * speed do not drive one another: SetScore only reports the level the points give and SetLevel
 * only reports a speed factor, so the caller has to hand these to SetLevel and SetSpeedFactor. The
 * level clock restarts itself, while TickTacoTime keeps returning true until SetInTacoTime(false).
 */
#include "rules/RunRules.h"

void RunRules::FixTacoTimeWallSpawn() {
    TacoTimeWallSpawn_ = Def.TacoTimeLimit / static_cast<float>(Def.WallsDuringTacoTime);
}

bool RunRules::SetInGame(bool value) {
    if (value == InGame_) return false;
    InGame_ = value;
    return true;
}

bool RunRules::SetInTacoTime(bool value) {
    if (value == InTacoTime_) return false;
    InTacoTime_ = value;
    if (value) TotalInTacoTime = 0.0f;
    return true;
}

bool RunRules::SetIsPaused(bool value) {
    if (value == IsPaused_) return false;
    IsPaused_ = value;
    return true;
}

void RunRules::BeginRun(int topScore) {
    BestScore_ = topScore;
    TopScorePassed_ = false;
}

RunRules::ScoreChange RunRules::SetScore(int value, int topScore) {
    ScoreChange change;
    if (!AcceptsScore(value)) return change;
    change.Applied = true;
    Score_ = value;
    if (topScore != 0 && !TopScorePassed_ && Score_ > topScore) {
        change.TopScorePassed = true;
        TopScorePassed_ = true;
    }
    // With the default 10000 points between levels, a score of 25000 gives 2.5 + 1 = 3.5, cut to
    // level 3.
    if (Def.LevelChangeByPoints)
        change.LevelByPoints = static_cast<int>(static_cast<float>(Score_) / Def.PointsBetweenLevels + 1.0f);
    if (Score_ > BestScore_) {
        BestScore_ = Score_;
        change.BestRaised = true;
    }
    return change;
}

RunRules::LevelChange RunRules::SetLevel(int value) {
    LevelChange change;
    if (value == Level_) return change;
    Level_ = value;
    change.Changed = true;
    change.Announced = value != 1;
    change.SpeedFactor = SpeedFactorForLevel(value);
    return change;
}

float RunRules::SpeedFactorForLevel(int level) const {
    return Def.InitialSpeedFactor + Def.SpeedIncrease * static_cast<float>(level - 1);
}

bool RunRules::SetSpeedFactor(float value) {
    if (value == SpeedFactor_) return false;
    SpeedFactor_ = value;
    return true;
}

float RunRules::TacoSpawnTimeFactor() const {
    if (Def.NoObjects || InTacoTime_) return 0.0f;
    return Level_ >= 4 ? 4.0f : 0.0f;
}

int RunRules::WallPoints(const RunDef& def, float y) {
    // Relies on the rows running from highest to lowest: y = -2.0 misses -1.3, -1.6 and -1.9, then
    // earns 700 at -2.2.
    for (const WallPointsRow& row : def.WallPointTable)
        if (static_cast<double>(y) >= static_cast<double>(row.MinY)) return row.Points;
    return def.LowestWallPoints;
}

bool RunRules::TickLevelClock(float seconds) {
    if (!InGame_ || Def.LevelChangeByPoints) return false;
    SecondsSinceLastLevel += seconds;
    if (SecondsSinceLastLevel < Def.SecondsBetweenLevels) return false;
    // Starts again at 0 rather than subtracting the limit, so the last step's overshoot is
    // dropped.
    SecondsSinceLastLevel = 0.0f;
    return true;
}

bool RunRules::TickTacoTime(float seconds) {
    if (!IsUpdating() || !InTacoTime_) return false;
    TotalInTacoTime += seconds;
    return TotalInTacoTime >= Def.TacoTimeLimit;
}
