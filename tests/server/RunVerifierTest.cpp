// What the server's check refuses before and while playing a run: a run longer than it takes,
// frames shorter than a display shows (a stretched clock), and a replay it cannot finish in its
// time box. A fair run passes.
#include <gtest/gtest.h>

#include "ServerTestRuns.h"
#include "server/RunVerifier.h"

TEST(RunVerifier, RefusesWhatNoFairRunLooksLikeAndPassesAFairOne) {
    const Replay fair = servertest::PlayedRun(10);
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
