// Floods: a key gets its burst, then waits for the bucket to refill; keys do not share buckets.
#include <gtest/gtest.h>

#include "server/FloodGate.h"

using namespace std::chrono_literals;

// Passes made-up times to the gate, so refills are checked to the second without sleeping; each
// test builds its own gate and offsets one start time.
TEST(FloodGate, AKeyGetsItsBurstThenWaitsForTheRefill) {
    FloodGate gate({.perMinute = 6.0, .burst = 3.0});
    const auto t0 = FloodGate::Clock::time_point{} + 1h;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(gate.Admit("a", t0)) << i;
    EXPECT_FALSE(gate.Admit("a", t0));
    EXPECT_TRUE(gate.Admit("b", t0)) << "another key has its own bucket";
    // Six a minute is one every 10 s, so the emptied bucket is still short at 9 s and admits
    // exactly once at 10 s.
    EXPECT_NEAR(gate.WaitSeconds("a", t0), 10.0, 1e-9);
    EXPECT_FALSE(gate.Admit("a", t0 + 9s));
    EXPECT_TRUE(gate.Admit("a", t0 + 10s));
    EXPECT_FALSE(gate.Admit("a", t0 + 10s));
}

TEST(FloodGate, RefusedAttemptsDoNotDeepenTheDebt) {
    FloodGate gate({.perMinute = 60.0, .burst = 1.0});
    const auto t0 = FloodGate::Clock::time_point{} + 1h;
    EXPECT_TRUE(gate.Admit("a", t0));
    // Half a token is back at 500 ms; if refusals cost anything, the admission at 1 s would fail.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(gate.Admit("a", t0 + 500ms));
    EXPECT_TRUE(gate.Admit("a", t0 + 1s));
}

TEST(FloodGate, ManyKeysStillAnswerRightAfterSweeps) {
    FloodGate gate({.perMinute = 1.0, .burst = 1.0});
    const auto t0 = FloodGate::Clock::time_point{} + 1h;
    for (int i = 0; i < 5000; ++i) EXPECT_TRUE(gate.Admit("k" + std::to_string(i), t0));
    EXPECT_FALSE(gate.Admit("k0", t0)) << "a key still owing is kept through a sweep";
    // One a minute means a full refill after 60 s.
    EXPECT_TRUE(gate.Admit("k0", t0 + 61s));
}
