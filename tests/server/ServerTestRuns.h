// What the server's tests submit: runs the program's own bot played, signed by a TestDevice as
// the game signs them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../game/RealGameScene.h"
#include "replay/ReplayFile.h"
#include "support/BotRun.h"
#include "support/TestDevice.h"

namespace servertest {

// The last finished run of `zandoro --headless --autoplay novice --seed SEED --frame-rate RATE --seconds 60`.
inline Replay PlayedRun(std::uint64_t seed, double frameRate = 240.0) {
    const BotRun run{.model = "novice",
                     .seed = seed,
                     .seconds = 60.0,
                     .frameRate = frameRate,
                     .dataDir = gametest::ProcessDataDir("zandoro-server-test-")};
    gametest::UseEmptyDataDirectory(run.dataDir);
    const BotRun::Played played = run.Play();
    EXPECT_EQ(played.status, 0);
    EXPECT_TRUE(played.lastRun.has_value()) << "seed " << seed << ": no run finished";
    return played.lastRun.value_or(Replay{});
}

}  // namespace servertest
