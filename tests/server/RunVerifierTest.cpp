// What the server's check refuses before and while playing a run: a run longer than it takes,
// frames shorter than a display shows (a stretched clock), and a replay it cannot finish in its
// time box. A fair run passes.
#include <gtest/gtest.h>

#include "../game/RealGameScene.h"
#include "app/GameRunner.h"
#include "engine/app/Settings.h"
#include "replay/ReplayFile.h"
#include "server/RunVerifier.h"

using namespace ZEngine;

namespace {

// The last finished run of `zandoro --headless --autoplay novice --seed 3 --frame-rate 240`.
Replay PlayedRun() {
    const std::string dataDir = gametest::ProcessDataDir("zandoro-verifier-test-");
    gametest::UseEmptyDataDirectory(dataDir);
    CommandLineOptions options;
    options.headless = true;
    options.autoplay = true;
    options.autoplayModel = "novice";
    options.seed = 3;
    options.seconds = 60.0;
    options.frameRate = 240.0;
    options.dataDir = dataDir;
    Settings::SetDataDirectoryOverride(dataDir);
    GameRunner runner(options, {});
    EXPECT_EQ(runner.Run(), 0);
    return runner.Tape().Last().value_or(Replay{});
}

}  // namespace

TEST(RunVerifier, RefusesWhatNoFairRunLooksLikeAndPassesAFairOne) {
    const Replay fair = PlayedRun();
    ASSERT_FALSE(fair.Frames.empty());
    Replay stretched = fair;
    for (float& frame : stretched.Frames) frame = 1.0f / 1000.0f;

    struct Case {
        const char* name;
        RunVerifier::Limits limits;
        const Replay& replay;
        bool reproduced;
        const char* reason;
    };
    const Case cases[] = {
        {"a fair run", {}, fair, true, ""},
        {"longer than the server takes", {.maxGameSeconds = 10.0}, fair, false, "the longest taken is 10 s"},
        {"frames faster than a display", {}, stretched, false, "shorter than any display shows"},
        {"past the time box", {.wallSeconds = 0.0}, fair, false, "gave up"},
    };
    for (const Case& c : cases) {
        RunVerifier verifier(c.limits);
        const std::vector<std::uint8_t> bytes = ReplayFile::Write(c.replay);
        const RunVerifier::Verdict verdict = verifier.Verify(bytes);
        EXPECT_EQ(verdict.reproduced, c.reproduced) << c.name << ": " << verdict.reason;
        EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << c.name << ": " << verdict.reason;
    }
}
