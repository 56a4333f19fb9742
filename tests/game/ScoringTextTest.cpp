/*
 * Shows score pop-ups taken from the ScoreTexts pool and follows them frame by frame until they
 * are hidden and parked again. The fixture starts a quiet run and unbinds the texts, so their
 * whole path can be measured. Show() fixes the end of the path from where the text stands, so a
 * text has to be placed first. The tests compare its position with its own TotalTime() and its
 * lifetime with the game clock, through a pause, the end of the run and a second Show().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"

using namespace ZEngine;

using gametest::GameTestScene;
using worldtest::QuietTuning;

namespace {

struct ScoringTextTest : ::testing::Test {
    GameTestScene s{QuietTuning()};
    // Belongs to the scene in `s`; null until SetUp has run.
    SpawnPool* texts = nullptr;

    void SetUp() override {
        s.StartRun();
        texts = &s.Pool("ScoreTexts");
        worldtest::UnboundPopUps(*texts);  // the float path itself is measured here
    }
    // What the character does: take the next text, place it, write the points, show it.
    ScoringText& ShowAt(Vec2 at) {
        // The order matters: Show() takes the current position as the start of the path, so a text
        // placed afterwards would head for the wrong end point.
        SpawnObject& spawn = texts->OnSpawn();
        spawn.Object().SetPosition(at);
        spawn.Object().GetComponent<Label>()->SetText("100");
        // A cast to a reference throws if the pool's item is not a ScoringText, so no test goes on
        // with the wrong type.
        auto& text = dynamic_cast<ScoringText&>(spawn);
        text.Show();
        return text;
    }
    // Runs frames until the text is hidden; returns the game time that took.
    double UntilHidden(const ScoringText& text, double limit = 10.0) {
        // The limit ends the wait for a text that never hides; the caller then gets a time of
        // about `limit`, which fails its check instead of hanging the test.
        const double start = Time::GameTime();
        while (text.IsShowing() && Time::GameTime() - start < limit) s.Frame();
        return Time::GameTime() - start;
    }
};

}  // namespace

TEST_F(ScoringTextTest, TextsLiveUnderTheScoreCanvas) {
    for (SpawnObject* text : texts->Spawns()) EXPECT_EQ(text->Object().Parent(), s.Control().ScoreCanvas);
}

TEST_F(ScoringTextTest, FloatsUpAndLeftForTwoSecondsThenGoesBackToThePool) {
    const Vec2 start{2.0f, -1.0f};
    ScoringText& text = ShowAt(start);
    EXPECT_TRUE(text.IsShowing());
    // The path runs 10 units left and 10 up: from (2, -1) to (-8, 9).
    EXPECT_TRUE(worldtest::Near(text.FinalPosition, {-8.0f, 9.0f}));
    const double shown = Time::GameTime();
    Vec2 last = start;
    bool checkedHalfway = false;
    while (text.IsShowing() && Time::GameTime() - shown < 5.0) {
        const Vec2 p = text.Object().Position();
        // The share of the two-second path covered so far. At a TotalTime of 1.0 it is 0.5, which
        // puts the text at (2 - 5, -1 + 5) = (-3, 4), the halfway point checked below.
        const float t = std::min(1.0f, text.TotalTime() * 0.5f);
        ASSERT_NEAR(p.x, start.x - 10.0f * t, 1e-4f);
        ASSERT_NEAR(p.y, start.y + 10.0f * t, 1e-4f);
        ASSERT_GE(p.x, text.FinalPosition.x - 1e-4f) << "never beyond the end of the path";
        if (!checkedHalfway && Time::GameTime() - shown >= 1.0) {
            EXPECT_NEAR(p.x, -3.0f, 0.2f);
            EXPECT_NEAR(p.y, 4.0f, 0.2f);
            checkedHalfway = true;
        }
        last = p;
        s.Frame();
    }
    const double lived = Time::GameTime() - shown;
    // Hiding can only fall on a frame, so the text may outlive TimeShown by up to one frame but
    // may not go early.
    EXPECT_GE(lived, ScoringText::TimeShown - 1e-6);
    EXPECT_LT(lived, ScoringText::TimeShown + Engine::HeadlessFrame + 1e-6);
    // `last` was read before the frame that hid and parked the text, so it lies a little short of
    // the end.
    EXPECT_NEAR(last.x, text.FinalPosition.x, 10.0f * Engine::HeadlessFrame + 1e-3f)
        << "it had almost arrived";
    EXPECT_TRUE(text.IsDestroyed());
    EXPECT_TRUE(worldtest::Near(text.Object().Position(), texts->Offscreen));
}

TEST_F(ScoringTextTest, StandsStillWhilePausedAndItsTimeStandsStillToo) {
    ScoringText& text = ShowAt({0.0f, 0.0f});
    s.RunFor(0.5);
    const Vec2 held = text.Object().Position();
    const float elapsed = text.TotalTime();
    s.Control().SetIsPaused(true);
    // Longer than the pop-up's whole life, so a text whose time ran on would be hidden by now.
    s.RunFor(3.0);
    EXPECT_EQ(text.Object().Position(), held) << "not moved at all";
    EXPECT_EQ(text.TotalTime(), elapsed);
    EXPECT_TRUE(text.IsShowing());
    s.Control().SetIsPaused(false);
    EXPECT_NEAR(UntilHidden(text), ScoringText::TimeShown - elapsed, Engine::HeadlessFrame + 1e-3);
}

TEST_F(ScoringTextTest, AfterTheRunEndsItStopsButIsStillHiddenOnTime) {
    ScoringText& text = ShowAt({0.0f, 0.0f});
    s.RunFor(0.5);
    const Vec2 held = text.Object().Position();
    // The moment of Show(), reckoned back from the time the text has been up.
    const double shown = Time::GameTime() - text.TotalTime();
    s.Control().SetInGame(false);
    s.RunFor(1.0);
    // About 1.5 s have passed since Show(), so the text is still up, and the wait below covers the
    // rest.
    EXPECT_EQ(text.Object().Position(), held) << "not moved at all";
    UntilHidden(text);
    EXPECT_FALSE(text.IsShowing());
    EXPECT_NEAR(Time::GameTime() - shown, ScoringText::TimeShown, Engine::HeadlessFrame + 1e-3);
    EXPECT_TRUE(worldtest::Near(text.Object().Position(), texts->Offscreen));
}

TEST_F(ScoringTextTest, ShowingAgainMovesThePathButKeepsTheTimeAndTheFirstHiding) {
    ScoringText& text = ShowAt({0.0f, 0.0f});
    const double first = Time::GameTime();
    s.RunFor(1.0);
    const float elapsed = text.TotalTime();
    ASSERT_GT(elapsed, 0.9f);
    text.Object().SetPosition({5.0f, -2.0f});
    text.Show();
    // The end is worked out afresh from the new place: (5 - 10, -2 + 10).
    EXPECT_TRUE(worldtest::Near(text.FinalPosition, {-5.0f, 8.0f}));
    EXPECT_EQ(text.TotalTime(), elapsed) << "already showing: the time goes on";
    s.Frame();
    // The time is already about 1.02 s, so the text appears near x = -0.1 on the new path instead
    // of starting at 5.
    const float t = text.TotalTime() * 0.5f;
    EXPECT_NEAR(text.Object().Position().x, 5.0f - 10.0f * t, 1e-4f) << "halfway along the new path at once";

    UntilHidden(text);
    EXPECT_NEAR(Time::GameTime() - first, ScoringText::TimeShown, Engine::HeadlessFrame + 1e-3)
        << "the first routine hides it";
    EXPECT_TRUE(worldtest::Near(text.Object().Position(), texts->Offscreen));
    s.RunFor(1.5);  // the second routine ends on a parked text and changes nothing
    EXPECT_TRUE(text.IsDestroyed());
    EXPECT_TRUE(worldtest::Near(text.Object().Position(), texts->Offscreen));

    text.Show();
    EXPECT_EQ(text.TotalTime(), 0.0f) << "a fresh pop-up starts its path over";
}
