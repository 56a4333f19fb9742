#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "presentation/Blinking.h"

using namespace ZEngine;

namespace {

// A scene with one blinking label, stepped in frames of 10 ms of game time; records the time of
// every change of the label's own active flag.
struct BlinkingTest : ::testing::Test {
    static constexpr float Frame = 0.01f;
    Scene scene;
    SceneObject* label = nullptr;
    Blinking* blinking = nullptr;
    std::vector<double> changes;  // seconds since the blink started
    double now = 0.0;

    void Make(bool autoBlink = false, bool activeAfter = false, bool startActive = true) {
        label = &scene.Instantiate(
            [&](SceneObject& o) {
                auto& b = o.AddComponent<Blinking>();
                b.AutoBlink = autoBlink;
                b.IsActiveWhenNotBlinking = activeAfter;
                o.SetActive(startActive);
            },
            "Label");
        blinking = label->GetComponent<Blinking>();
    }

    void Run(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / Frame));
        for (int i = 0; i < frames; ++i) {
            const bool before = label->ActiveSelf();
            Time::BeginFrame(Frame);
            scene.RunFirstFrames();
            scene.RunFrameHooks();
            scene.RunRoutinesAndTimers(Time::DeltaTime());
            now += Frame;
            if (label->ActiveSelf() != before) changes.push_back(now);
        }
    }
};

}  // namespace

TEST_F(BlinkingTest, DefaultBlinkTogglesTenTimesAndSettlesAtFiveAndAHalfSeconds) {
    Make(false, /*activeAfter=*/false);
    blinking->Blink();
    Run(8.0);
    // 10 toggles every 0.5 s leave the label shown; the settling call at 5.5 s hides it.
    ASSERT_EQ(changes.size(), 11u);
    for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_NEAR(changes[i], 0.5 * (i + 1), 0.011) << i;
    EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(BlinkingTest, SettlesInTheChosenStateWhateverTheToggles) {
    struct Case {
        float seconds;
        bool activeAfter;
    };
    for (Case c : {Case{5.0f, false}, Case{5.0f, true}, Case{1.5f, false}, Case{1.5f, true}}) {
        Make(false, c.activeAfter);
        changes.clear();
        now = 0.0;
        blinking->Blink(c.seconds);
        Run(c.seconds + 0.5 - 0.02);
        Run(0.04);
        EXPECT_EQ(label->ActiveSelf(), c.activeAfter) << c.seconds << " " << c.activeAfter;
        const std::size_t settled = changes.size();
        Run(3.0);
        EXPECT_EQ(changes.size(), settled) << "no more toggles once settled";
    }
}

TEST_F(BlinkingTest, TimeShorterThanThePeriodGoesStraightToTheFinalState) {
    Make(false, /*activeAfter=*/false);
    blinking->Blink(0.3f);
    Run(0.49);
    EXPECT_TRUE(label->ActiveSelf());
    Run(0.03);
    EXPECT_FALSE(label->ActiveSelf());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], 0.5, 0.011);
}

TEST_F(BlinkingTest, SecondBlinkSharesTheCountAndTheFirstToReachItEndsBoth) {
    Make(false, /*activeAfter=*/false);
    blinking->Blink(5.0f);  // MaxBlinks 10
    Run(1.25);              // 2 toggles so far
    blinking->Blink(2.0f);  // MaxBlinks 4, a second timer at 1.75, 2.25, ...
    // Calls: 1.5 (n=2), 1.75 (n=3), 2.0 (n=4: ends both timers).
    Run(0.74);
    EXPECT_EQ(changes.size(), 4u);
    Run(0.02);
    EXPECT_FALSE(label->ActiveSelf());
    const std::size_t settled = changes.size();
    Run(6.0);
    EXPECT_EQ(changes.size(), settled) << "both timers were cancelled";
}

TEST_F(BlinkingTest, AutoBlinkTogglesForEverAlsoWhileHidden) {
    Make(/*autoBlink=*/true);
    Run(10.0);
    EXPECT_EQ(changes.size(), 20u);
}

TEST_F(BlinkingTest, TimeScaleZeroFreezesTheBlink) {
    Make(false, true);
    blinking->Blink();
    Run(1.26);
    const std::size_t before = changes.size();
    Time::SetTimeScale(0.0f);
    Run(3.0);
    EXPECT_EQ(changes.size(), before);
    Time::SetTimeScale(1.0f);
    Run(5.0);
    EXPECT_EQ(changes.size(), 10u);
}

TEST_F(BlinkingTest, ACountedBlinkAfterASettledOneSettlesToo) {
    // A count left over from the first blink would never meet the second one's: it would blink
    // for ever (the new-level text, from the second level up on).
    Make(false, /*activeAfter=*/false);
    for (int round = 0; round < 3; ++round) {
        blinking->Blink(1.0f);
        Run(2.0);
        EXPECT_FALSE(label->ActiveSelf()) << round;
        const std::size_t settled = changes.size();
        Run(2.0);
        EXPECT_EQ(changes.size(), settled) << "round " << round << " settled for good";
    }
}
