// The rules of a run on their own: no scene, no engine, no clock but the seconds given.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rules/RunRules.h"

namespace {

// A run in progress at level 1 with a score of 0.
struct RunningRules {
    // Declared before rules because members are built in declaration order and rules is built from
    // def. Tests change def afterwards and rules follows the change, so the two have to stay
    // together.
    RunDef def;
    RunRules rules{def};
    RunningRules() {
        rules.SetInGame(true);
        rules.SetLevel(1);
    }
};

}  // namespace

// A score of 0 takes any value, run or no run. Any other score changes only during a run, and only
// to a different value: 50 to 80 is applied, 50 to 50 is not.
TEST(RunRulesScore, TheGuardLetsEveryAssignmentThroughOnlyWhileTheScoreIsZero) {
    struct Case {
        const char* name;
        bool inGame;
        int before;  // 0: no assignment before
        int value;
        bool applied;
    };
    for (const Case& c :
         {Case{"zero, no run", false, 0, 0, true}, Case{"zero to a value, no run", false, 0, 50, true},
          Case{"zero to zero in a run", true, 0, 0, true}, Case{"a new value in a run", true, 50, 80, true},
          Case{"the same value in a run", true, 50, 50, false},
          Case{"back to zero in a run", true, 50, 0, true}}) {
        RunDef def;
        RunRules rules(def);
        rules.SetInGame(true);
        // With a before of 0 the call is skipped, so the guard meets a score that was never
        // assigned.
        if (c.before != 0) rules.SetScore(c.before, 0);
        rules.SetInGame(c.inGame);
        EXPECT_EQ(rules.SetScore(c.value, 0).Applied, c.applied) << c.name;
        EXPECT_EQ(rules.Score(), c.applied ? c.value : c.before) << c.name;
    }
    RunDef def;
    RunRules after(def);
    after.SetInGame(true);
    after.SetScore(70, 0);
    // The pairing the table above lacks: a score other than 0 with no run in progress.
    after.SetInGame(false);
    EXPECT_FALSE(after.SetScore(90, 0).Applied) << "a finished run keeps its score";
    EXPECT_EQ(after.Score(), 70);
}

TEST(RunRulesScore, PassingTheTopScoreIsAnnouncedOnceARunAndNeverForAnEmptyTable) {
    RunningRules r;
    r.rules.BeginRun(500);
    EXPECT_FALSE(r.rules.SetScore(500, 500).TopScorePassed) << "equal is not past";
    EXPECT_TRUE(r.rules.SetScore(501, 500).TopScorePassed);
    EXPECT_FALSE(r.rules.SetScore(900, 500).TopScorePassed) << "once a run";
    r.rules.BeginRun(500);
    // The score drops from 900 to 0 before it climbs to 600, so the second run crosses 500 from
    // below just as the first did.
    r.rules.SetScore(0, 500);
    EXPECT_TRUE(r.rules.SetScore(600, 500).TopScorePassed) << "a new run announces it again";

    RunningRules empty;
    // A top score of 0 stands for the empty table. Without that exception a score of 10 would
    // count as passing it.
    empty.rules.BeginRun(0);
    EXPECT_FALSE(empty.rules.SetScore(10, 0).TopScorePassed);
}

TEST(RunRulesScore, TheBestScoreStartsAtTheTopScoreAndFollowsTheScoreUpwardsOnly) {
    RunningRules r;
    r.rules.BeginRun(300);
    EXPECT_EQ(r.rules.BestScore(), 300);
    EXPECT_FALSE(r.rules.SetScore(200, 300).BestRaised);
    EXPECT_EQ(r.rules.BestScore(), 300);
    EXPECT_TRUE(r.rules.SetScore(350, 300).BestRaised);
    EXPECT_EQ(r.rules.BestScore(), 350);
    // 340 is above the top score of 300 passed in, yet raises nothing, because the comparison is
    // with the best so far, 350.
    EXPECT_FALSE(r.rules.SetScore(340, 300).BestRaised);
    EXPECT_EQ(r.rules.BestScore(), 350);
}

TEST(RunRulesScore, WithLevelsByPointsEveryScoreNamesItsLevel) {
    RunningRules r;
    EXPECT_FALSE(r.rules.SetScore(100, 0).LevelByPoints.has_value()) << "levels go by time by default";
    r.def.LevelChangeByPoints = true;
    r.def.PointsBetweenLevels = 1000.0f;
    // The level is one more than the whole thousands in the score: 999 gives 1, 1000 gives 2, 2500
    // gives 3. The 0 comes last to show that a falling score names its level too.
    for (auto [score, level] : std::vector<std::pair<int, int>>{{999, 1}, {1000, 2}, {2500, 3}, {0, 1}}) {
        const auto change = r.rules.SetScore(score, 0);
        ASSERT_TRUE(change.LevelByPoints.has_value()) << score;
        EXPECT_EQ(*change.LevelByPoints, level) << score;
    }
}

TEST(RunRulesLevel, EachLevelSetsItsSpeedAndEveryLevelButTheFirstIsAnnounced) {
    struct Case {
        int level;
        float speed;
        bool announced;
    };
    RunDef def;  // 5 at level 1, half a unit more each level
    RunRules rules(def);
    // One RunRules goes through all the cases, so each level must differ from the one before it to
    // count as changed. Level 0 is not refused and follows the same line, 5 - 0.5 = 4.5. It stays
    // last because the check after the loop sets it again.
    for (const Case& c :
         {Case{1, 5.0f, false}, Case{2, 5.5f, true}, Case{4, 6.5f, true}, Case{0, 4.5f, true}}) {
        const RunRules::LevelChange change = rules.SetLevel(c.level);
        EXPECT_TRUE(change.Changed) << c.level;
        EXPECT_EQ(change.Announced, c.announced) << c.level;
        EXPECT_FLOAT_EQ(change.SpeedFactor, c.speed) << c.level;
        EXPECT_EQ(rules.Level(), c.level);
    }
    EXPECT_FALSE(rules.SetLevel(0).Changed) << "unchanged: nothing to announce";
}

TEST(RunRulesLevel, TheTacoFactorIsFourFromLevelFourOutsideTacoTimeUnlessThereAreNoObjects) {
    struct Case {
        int level;
        bool tacoTime;
        bool noObjects;
        float factor;
    };
    // Levels 3 and 4 sit on either side of the threshold, and 9 shows that the factor does not
    // grow with the level. The last two cases each spoil one condition at level 4.
    for (const Case& c :
         {Case{3, false, false, 0.0f}, Case{4, false, false, 4.0f}, Case{9, false, false, 4.0f},
          Case{4, true, false, 0.0f}, Case{4, false, true, 0.0f}}) {
        RunDef def;
        def.NoObjects = c.noObjects;
        RunRules rules(def);
        rules.SetLevel(c.level);
        rules.SetInTacoTime(c.tacoTime);
        EXPECT_EQ(rules.TacoSpawnTimeFactor(), c.factor)
            << c.level << " " << c.tacoTime << " " << c.noObjects;
    }
}

TEST(RunRulesLevel, TheLevelClockGoesUpEverySecondsBetweenLevelsOfARunAndThenStartsAgain) {
    RunDef def;
    def.SecondsBetweenLevels = 1.0f;
    RunRules rules(def);
    // These 25 seconds must not be saved up either, or the first level-up below would come before
    // the fourth step.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(rules.TickLevelClock(0.25f)) << "no run: no clock";
    rules.SetInGame(true);
    int ups = 0, stepsToFirst = 0;
    // Ten steps make 2.5 seconds, so the level goes up at steps 4 and 8 and half a second is left
    // over. A quarter is exact in binary, so four of them add up to 1 with no rounding.
    for (int i = 1; i <= 10; ++i) {
        if (rules.TickLevelClock(0.25f)) {
            ++ups;
            if (stepsToFirst == 0) stepsToFirst = i;
        }
    }
    EXPECT_EQ(stepsToFirst, 4) << "at exactly a second";
    EXPECT_EQ(ups, 2) << "and the next second starts from 0";
    def.LevelChangeByPoints = true;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(rules.TickLevelClock(0.25f)) << "levels by points: no clock";
}

TEST(RunRulesTacoTime, TheTimerRunsOnlyWhileTheRunUpdatesAndEachTacoTimeStartsIt) {
    RunningRules r;
    r.def.TacoTimeLimit = 1.0f;
    EXPECT_FALSE(r.rules.TickTacoTime(5.0f)) << "not in Taco Time";
    EXPECT_TRUE(r.rules.SetInTacoTime(true));
    EXPECT_FALSE(r.rules.SetInTacoTime(true)) << "a second taco changes nothing";
    EXPECT_FALSE(r.rules.TickTacoTime(0.6f));
    r.rules.SetIsPaused(true);
    // Five seconds would pass the one-second limit on their own. The 0.6 already counted survives
    // the pause, which is why 0.4 more is enough afterwards.
    EXPECT_FALSE(r.rules.TickTacoTime(5.0f)) << "paused: the timer stands still";
    r.rules.SetIsPaused(false);
    EXPECT_TRUE(r.rules.TickTacoTime(0.4f)) << "0.6 + 0.4 reaches the limit";
    // Leaving and entering again is what restarts the timer. If the old second were still counted,
    // the 0.6 below would end the new Taco Time at once.
    r.rules.SetInTacoTime(false);
    r.rules.SetInTacoTime(true);
    EXPECT_FALSE(r.rules.TickTacoTime(0.6f)) << "the next Taco Time counts from 0";
}

TEST(RunRulesTacoTime, TheWallIntervalIsFixedWhenTakenAndNoWallsMakeItEndless) {
    RunDef def;
    RunRules rules(def);
    rules.FixTacoTimeWallSpawn();
    EXPECT_FLOAT_EQ(rules.TacoTimeWallSpawn(), 3.75f) << "15 s for 4 walls";
    // Worked out afresh this would give 30 / 4 = 7.5. The old 3.75 shows that the interval is
    // stored by FixTacoTimeWallSpawn and not derived from def at each call.
    def.TacoTimeLimit = 30.0f;
    EXPECT_FLOAT_EQ(rules.TacoTimeWallSpawn(), 3.75f) << "fixed until taken again";
    // With no walls to share the time among, the interval becomes infinite, a wait that no elapsed
    // time can reach.
    def.WallsDuringTacoTime = 0;
    rules.FixTacoTimeWallSpawn();
    EXPECT_TRUE(std::isinf(rules.TacoTimeWallSpawn()));
}

TEST(RunRulesState, UnchangedValuesReportNoChange) {
    RunDef def;
    RunRules rules(def);
    // On a fresh object these four calls also pin the starting state: no run, not paused, no Taco
    // Time and a speed factor of 0.
    EXPECT_FALSE(rules.SetInGame(false));
    EXPECT_FALSE(rules.SetIsPaused(false));
    EXPECT_FALSE(rules.SetInTacoTime(false));
    EXPECT_FALSE(rules.SetSpeedFactor(0.0f));
    EXPECT_TRUE(rules.SetInGame(true));
    EXPECT_TRUE(rules.SetIsPaused(true));
    // Updating takes both a run in progress and no pause, so the pause alone turns it off here and
    // lifting it is enough to turn it on again.
    EXPECT_FALSE(rules.IsUpdating());
    EXPECT_TRUE(rules.SetIsPaused(false));
    EXPECT_TRUE(rules.IsUpdating());
    EXPECT_TRUE(rules.SetSpeedFactor(5.0f));
    EXPECT_FALSE(rules.SetSpeedFactor(5.0f));
}

TEST(RunRulesWalls, AClearedWallEarnsTheRowItsCentreReachesAndALowOneTheLeast) {
    const RunDef def;
    struct Case {
        float y;
        int points;
    };
    // The cases sit in pairs around row edges, and an edge belongs to the higher row: -1.3 still
    // earns 1000 while -1.31 earns 900. From -1.3 down to -3.7 the points fall by 800 over 2.4
    // units, or 100 for each 0.3 on average. Below -3.7 they stay at 100 and do not run on to 0.
    for (const Case& c : {Case{-1.0f, 1000}, Case{-1.3f, 1000}, Case{-1.31f, 900}, Case{-3.7f, 200},
                          Case{-3.71f, 100}, Case{-4.0f, 100}})
        EXPECT_EQ(RunRules::WallPoints(def, c.y), c.points) << c.y;
}
