// The daily run: everyone who plays it on one day meets the same walls, whoever plays and at
// whatever rate their display runs; the next day brings others. Its best of the day is kept.
#include <gtest/gtest.h>

#include <vector>

#include "../game/RealGameScene.h"
#include "app/GameRunner.h"
#include "engine/runtime/Settings.h"
#include "engine/core/SceneObject.h"
#include "game/GameControl.h"
#include "persistence/DailyBest.h"
#include "rules/DailyRun.h"
#include "world/SpawnEventArgs.h"
#include "world/SpawnObject.h"
#include "world/SpawnPool.h"

using namespace ZEngine;

namespace {

constexpr unsigned Christmas = 20261225;

struct Daily {
    unsigned day;
    const char* model;  // "perfect": the plain bot
    double frameRate;
    bool uneven;
};

// The heights of the first walls of the daily run of a day, played headless by the bot.
std::vector<float> FirstWalls(const Daily& play, std::size_t count) {
    const std::string dataDir = gametest::ProcessDataDir("zandoro-daily-");
    gametest::UseEmptyDataDirectory(dataDir);
    Settings::SetDataDirectoryOverride(dataDir);
    CommandLineOptions options;
    options.headless = true;
    options.autoplay = true;
    options.autoplayModel = play.model;
    options.seed = 99;  // the day's seed wins over it
    options.seconds = 90.0;
    options.frameRate = play.frameRate;
    options.unevenFrames = play.uneven;
    options.daily = true;
    options.dailyDay = play.day;
    options.dataDir = dataDir;
    GameRunner runner(options, {});
    std::vector<float> heights;
    GameControl* control = runner.GetEngine().GetScene().FindComponent<GameControl>();
    control->Walls->Spawn.Subscribe([&](SpawnEventArgs& args) {
        if (heights.size() < count) heights.push_back(args.Spawn()->Object().Position().y);
    });
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_EQ(runner.GetEngine().GetScene().FindComponent<GameControl>(), control) << "one scene: it began at once";
    return heights;
}

}  // namespace

TEST(DailyRun, OneDayGivesEveryoneTheSameFirstTwentyWallsAndTheNextDayOthers) {
    const std::vector<float> first = FirstWalls({Christmas, "perfect", 60.0, false}, 20);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(FirstWalls({Christmas, "perfect", 60.0, false}, 20), first) << "the same play";
    EXPECT_EQ(FirstWalls({Christmas, "expert", 144.0, true}, 20), first) << "another player on another display";
    EXPECT_NE(FirstWalls({Christmas + 1, "perfect", 60.0, false}, 20), first) << "the next day";
}

TEST(DailyRun, TheDaysSeedIsFixedAndNeighbouringDaysDiffer) {
    EXPECT_EQ(DailyRun::SeedOf(Christmas), DailyRun::SeedOf(Christmas));
    EXPECT_NE(DailyRun::SeedOf(Christmas), DailyRun::SeedOf(Christmas + 1));
    EXPECT_EQ(DailyRun::DayOf(1798156800), 20261225u) << "2026-12-25 00:00 UTC";
    EXPECT_EQ(DailyRun::DayOf(1798156799), 20261224u);
}

TEST(DailyRun, TheBestOfTheDayIsKeptAndAnotherDaysBestCountsAsNone) {
    const std::string dataDir = gametest::ProcessDataDir("zandoro-daily-best-");
    gametest::UseEmptyDataDirectory(dataDir);
    Settings::SetDataDirectoryOverride(dataDir);
    EXPECT_EQ(DailyBest::Of(Christmas), 0);
    EXPECT_TRUE(DailyBest::Offer(Christmas, 500));
    EXPECT_FALSE(DailyBest::Offer(Christmas, 400));
    EXPECT_FALSE(DailyBest::Offer(Christmas, 500)) << "a tie changes nothing";
    EXPECT_EQ(DailyBest::Of(Christmas), 500);
    EXPECT_EQ(DailyBest::Of(Christmas + 1), 0);
    EXPECT_TRUE(DailyBest::Offer(Christmas + 1, 100)) << "a new day starts over";
    EXPECT_EQ(DailyBest::Of(Christmas), 0);
}
