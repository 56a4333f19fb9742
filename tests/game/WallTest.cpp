/*
 * Places walls by hand in a quiet run and checks their heights, their reuse by the pool, the
 * explosion they leave and the marker that runs ahead of them. The explosion and the tell are
 * single scene objects that are switched on, scrolled with the world and switched off again, so a
 * later use takes over the same object. Much of the checking is about x = -20, the left edge: a
 * wall past it stays in play without simulation, while the tell is hidden and stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WorldTestSupport.h"

using namespace ZEngine;

using gametest::GameTestScene;
using worldtest::QuietTuning;

namespace {

struct WallTest : ::testing::Test {
    GameTestScene s{QuietTuning()};
    SpawnPool* walls = nullptr;

    void SetUp() override {
        s.StartRun();
        walls = &s.Pool("Walls");
    }
    // A cast to a reference throws if the pool hands out anything but a Wall, so a wrong type
    // fails the test at once.
    Wall& SpawnWall() { return dynamic_cast<Wall&>(walls->OnSpawn()); }
};

}  // namespace

TEST_F(WallTest, HeightsFollowTheLevelCap) {
    struct Case {
        int level;
        bool maxWallHeight;
        float low;
        float high;
    };
    // The heights fit a cap of -1 that sinks by 0.2 a level: -2 at level 6, -4 at level 16, -4.8
    // at level 20. Without the flag a wall lies between -4 and the cap, and stays at -4 once the
    // cap is lower; with the flag it stands at the cap itself until that passes -4.
    const Case cases[] = {
        {1, false, -4.0f, -1.0f},  {6, false, -4.0f, -2.0f}, {16, false, -4.0f, -4.0f},
        {25, false, -4.0f, -4.0f}, {1, true, -1.0f, -1.0f},  {11, true, -3.0f, -3.0f},
        {20, true, -4.8f, -4.0f},  // the cap under WallMinY: drawn between the two
    };
    for (const Case& c : cases) {
        // Level and flag are set before the spawns because a wall has its height as soon as it is
        // spawned.
        s.Control().SetLevel(c.level);
        s.Control().Def.MaxWallHeight = c.maxWallHeight;
        float lowest = 1e9f;
        float highest = -1e9f;
        for (int i = 0; i < 60; ++i) {
            Wall& wall = SpawnWall();
            ASSERT_EQ(wall.Object().Position().x, 15.0f);
            lowest = std::min(lowest, wall.Object().Position().y);
            highest = std::max(highest, wall.Object().Position().y);
        }
        EXPECT_GE(lowest, c.low - 1e-5f) << "level " << c.level << " flag " << c.maxWallHeight;
        EXPECT_LE(highest, c.high + 1e-5f) << "level " << c.level << " flag " << c.maxWallHeight;
        // Cases with a single height have no spread to check. At level 1 without the flag the
        // range is 3 wide, so the 60 walls must lie more than 2.4 apart.
        if (c.high - c.low > 0.0f) {
            EXPECT_GT(highest - lowest, 0.8f * (c.high - c.low))
                << "level " << c.level << " spreads over its range";
        }
    }
}

TEST_F(WallTest, AFreshSpawnStartsUnscoredAndScrolling) {
    Wall& wall = SpawnWall();
    wall.Scored = true;
    // The pool hands its walls out in turn: with a PoolSize of 5, four more spawns use up the
    // others and the next one returns the first wall.
    for (int i = 1; i < walls->PoolSize; ++i) SpawnWall();
    Wall& again = SpawnWall();
    ASSERT_EQ(&again, &wall);
    EXPECT_FALSE(wall.Scored);
    EXPECT_EQ(wall.Scroller()->Body->Velocity(), (Vec2{-10.0f, 0.0f}));
}

TEST_F(WallTest, BlowUpParksTheWallAndSetsTheExplosionGoingWhereItStood) {
    Wall& wall = SpawnWall();
    wall.Object().SetPosition({3.0f, -2.5f});
    SceneObject& effect = s.Find("Explosion");
    const float effectY = effect.Position().y;
    wall.BlowUp();

    EXPECT_TRUE(wall.IsDestroyed());
    EXPECT_EQ(wall.Object().Position(), wall.Offscreen());
    EXPECT_EQ(wall.Offscreen(), walls->Offscreen);
    EXPECT_TRUE(wall.Scroller()->AtRest());
    EXPECT_TRUE(s.Control().Sounds.ExplosionSound->IsPlaying());
    EXPECT_TRUE(effect.IsActive());
    // The effect takes only its x from the wall and keeps its own height.
    EXPECT_EQ(effect.Position(), (Vec2{3.0f, effectY}));
    EXPECT_EQ(s.Control().Explosion->CurrentState(), "Explosion");
    auto* scroller = effect.GetComponent<ScrollingObject>();
    EXPECT_FALSE(scroller->AtRest());

    // Shown, scrolling and animating until its clip ends.
    double shown = 0.0;
    // The limit of 5 seconds ends the loop if the effect never does, and the check after it then
    // fails.
    while (effect.IsActive() && shown < 5.0) {
        EXPECT_FALSE(s.Control().Explosion->ClipEnded());
        s.Frame();
        shown += Engine::HeadlessFrame;
    }
    EXPECT_FALSE(effect.IsActive()) << "the end of the animation ends the effect";
    EXPECT_GT(shown, 0.1);
    // At 10 units a second, an effect shown for 0.5 s has gone from 3 to about -2; the extra 0.5
    // allows for the frames at either end.
    EXPECT_LT(effect.Position().x, 3.0f - 10.0f * static_cast<float>(shown) + 0.5f)
        << "it scrolled with the world";
    EXPECT_TRUE(scroller->AtRest());
    EXPECT_EQ(scroller->Body->Velocity(), (Vec2{0.0f, 0.0f}));
}

TEST_F(WallTest, ASecondBlowUpTakesTheOneExplosionOver) {
    Wall& first = SpawnWall();
    Wall& second = SpawnWall();
    SceneObject& effect = s.Find("Explosion");
    // How long one blast shows.
    first.Object().SetPosition({2.0f, -2.0f});
    first.BlowUp();
    double length = 0.0;
    while (effect.IsActive() && length < 5.0) {
        s.Frame();
        length += Engine::HeadlessFrame;
    }
    ASSERT_FALSE(effect.IsActive());

    Wall& third = SpawnWall();
    third.Object().SetPosition({2.0f, -2.0f});
    third.BlowUp();
    // The second blast comes at 0.6 of the first one's length. After another 0.6 the first would
    // have ended, at 1.2 lengths, but the second is only at 0.6; a further 0.6 ends that one too.
    s.RunFor(0.6 * length);
    second.Object().SetPosition({8.0f, -3.0f});
    second.BlowUp();
    EXPECT_EQ(effect.Position().x, 8.0f);
    s.RunFor(0.6 * length);
    EXPECT_TRUE(effect.IsActive()) << "the newer blast starts the animation over";
    s.RunFor(0.6 * length);
    EXPECT_FALSE(effect.IsActive());
}

TEST_F(WallTest, PastTheLeftEdgeAWallCoastsOutOfTheWorldStillInPlayAndComesBackWhenReused) {
    Wall& wall = SpawnWall();
    RigidBody& body = *wall.Scroller()->Body;
    const float y = wall.Object().Position().y;
    wall.Object().SetPosition({-19.5f, y});  // past the character, about to leave the view
    s.Frames(2);
    EXPECT_TRUE(body.IsSimulated()) << "still inside the play area";
    // In 0.2 s the wall covers 2 units, enough to take it from -19.5 past the edge at -20.
    s.RunFor(0.2);
    ASSERT_LT(wall.Object().Position().x, -20.0f);
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_FALSE(wall.IsDestroyed()) << "it is still in play, only out of reach";
    const float left = wall.Object().Position().x;
    s.RunFor(1.0);
    // The body is no longer simulated, yet the wall must keep moving: 10 units in one second, give
    // or take a frame or so.
    EXPECT_NEAR(wall.Object().Position().x, left - 10.0f, 0.2f) << "it coasts on at the world's speed";
    EXPECT_EQ(wall.Object().Position().y, y);
    for (int i = 1; i < walls->PoolSize; ++i) SpawnWall();
    ASSERT_EQ(&SpawnWall(), &wall);
    EXPECT_TRUE(body.IsSimulated());
    EXPECT_NEAR(wall.Object().Position().x, 15.0f, 1e-4f);
    EXPECT_EQ(body.Velocity(), (Vec2{-10.0f, 0.0f}));
}

TEST_F(WallTest, TheTellHidesOnlyWhenStrictlyPastTheLeftEdge) {
    SceneObject& tell = s.Find("Tell");
    auto* scroller = tell.GetComponent<ScrollingObject>();
    ASSERT_TRUE(scroller->AtRest());
    tell.SetActive(true);
    // The tell is active but its scroller is at rest, so it stays exactly on the edge while the
    // frames run.
    tell.SetPosition({-20.0f, 2.0f});
    s.Frames(2);
    EXPECT_TRUE(tell.ActiveSelf());
    tell.SetPosition({-20.01f, 2.0f});
    s.Frame();
    EXPECT_FALSE(tell.ActiveSelf());
    EXPECT_TRUE(scroller->AtRest());
}

TEST_F(WallTest, TheTellRunsAheadOfItsWallAndStopsOnceOffScreen) {
    SceneObject& tell = s.Find("Tell");
    auto* scroller = tell.GetComponent<ScrollingObject>();
    SpawnWall().Destroy();  // the controller shows the marker ahead of it; the wall goes, so no death
    ASSERT_TRUE(tell.ActiveSelf());
    ASSERT_FALSE(scroller->AtRest());
    float last = tell.Position().x;
    for (int frame = 0; frame < 600 && tell.ActiveSelf(); ++frame) {
        // Taken before each frame, so after the loop it holds the last position at which the tell
        // was still shown.
        last = tell.Position().x;
        s.Frame();
    }
    EXPECT_FALSE(tell.ActiveSelf());
    EXPECT_GE(last, -20.0f) << "it was still shown while on screen";
    EXPECT_LT(tell.Position().x, -20.0f);
    EXPECT_EQ(scroller->Body->Velocity(), (Vec2{0.0f, 0.0f}));
    const float stopped = tell.Position().x;
    s.RunFor(0.5);
    EXPECT_EQ(tell.Position().x, stopped);
}
