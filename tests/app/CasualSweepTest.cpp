// A short sweep of seeded runs: the casual player, playing the whole program headless as
// `zandoro --headless --autoplay casual --seed N` does, clears the first wall in most of them.
// The figures over many runs are the business of scripts/player-figures.
#include <gtest/gtest.h>

#include "../game/RealGameScene.h"
#include "app/GameRunner.h"
#include "engine/runtime/Settings.h"
#include "gamescene/GameScene.h"

using namespace ZEngine;

TEST(CasualSweep, TheCasualPlayerClearsTheFirstWallInMostSeeds) {
    const std::string dataDir = gametest::ProcessDataDir("zandoro-casual-sweep-");
    int cleared = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        gametest::UseEmptyDataDirectory(dataDir);
        CommandLineOptions options;
        options.headless = true;
        options.autoplay = true;
        options.autoplayModel = "casual";
        options.seed = seed;
        options.seconds = 12.0;  // the first wall passes within the first five seconds
        options.dataDir = dataDir;
        Settings::SetDataDirectoryOverride(dataDir);
        {
            GameRunner runner(options, {GameScene::Builder()});
            ASSERT_EQ(runner.Run(), 0);
            if (runner.Bot().FirstRunWalls() > 0) ++cleared;
        }
    }
    EXPECT_GE(cleared, 6) << "of 8 seeds";
}
