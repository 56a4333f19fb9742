/*
 * Checks how scrolling objects take the world's speed and how the two ground tiles leapfrog into
 * an endless strip. A scroller writes its body's velocity only when its speed or its rest state
 * really changes; in between, physics may alter it. The tile tests hold the tiles at rest and
 * place them by hand to hit the jump exactly, then let them run to check the strip as a whole.
 * Tiles move on only in a run that is not paused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"

using namespace ZEngine;

using gametest::GameTestScene;

namespace {

// A run with one extra kinematic scroller and no spawns, so nothing else moves into the way.
gametest::Tuning QuietTuning() {
    // The extra scroller is the object the first test finds as "Scroller0".
    gametest::Tuning t = worldtest::QuietTuning();
    t.extraScrollers = 1;
    return t;
}

// A dynamic body that scrolls: physics (gravity) changes its velocity between speed changes.
SceneObject& AddFallingScroller(Scene& scene, Vec2 startVelocity = {}) {
    RunView* run = scene.FindComponent<GameControl>();
    return scene.Instantiate(
        [startVelocity, run](SceneObject& o) {
            o.SetPosition({0.0f, 20.0f});
            // The body is added before the ScrollingObject, which needs one: creating a scroller
            // without a body throws, as the last test shows.
            auto& body = o.AddComponent<RigidBody>(RigidBody::BodyType::Dynamic);
            body.SetVelocity(startVelocity);
            o.AddComponent<PolygonCollider>(PolygonCollider::Box({0.5f, 0.5f}), Vec2{}, true);
            o.AddComponent<ScrollingObject>().Run = run;
        },
        "Falling");
}

}  // namespace

TEST(ScrollingObjectTest, ObjectsAtRestIgnoreSpeedChangesAndTakeTheCurrentSpeedWhenTheyLeaveRest) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    auto& scroller = s.Get<ScrollingObject>("Scroller0");
    RigidBody& body = *scroller.Body;
    EXPECT_EQ(body.Velocity(), (Vec2{-10.0f, 0.0f})) << "level 1 with the default tuning";

    scroller.SetAtRest(true);
    EXPECT_EQ(scroller.ScrollSpeed(), 0.0f);
    EXPECT_EQ(body.Velocity(), (Vec2{0.0f, 0.0f}));

    // The speed grows by one unit a level: -10 at level 1, -11 at 2, -12 at 3 and -13 at 4.
    s.Control().SetLevel(3);
    s.Frame();
    EXPECT_EQ(body.Velocity(), (Vec2{0.0f, 0.0f})) << "a level change leaves resting objects alone";

    // On leaving rest the scroller takes the speed of level 3, not the -10 it had when it was
    // stopped.
    scroller.SetAtRest(false);
    EXPECT_EQ(scroller.ScrollSpeed(), -12.0f);
    EXPECT_EQ(body.Velocity(), (Vec2{-12.0f, 0.0f}));
}

TEST(ScrollingObjectTest, CreationLeavesTheBodyAloneUntilTheFirstSpeedChange) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    SceneObject& falling = AddFallingScroller(s.GetScene(), {3.0f, 4.0f});
    auto& scroller = *falling.GetComponent<ScrollingObject>();
    EXPECT_FALSE(scroller.AtRest());
    EXPECT_EQ(scroller.ScrollSpeed(), 0.0f);
    EXPECT_EQ(scroller.Body->Velocity(), (Vec2{3.0f, 4.0f}));

    // No frame runs before the check, so the change reaches the body at once. It replaces both
    // components: the upward 4 is gone as well.
    s.Control().SetLevel(2);
    EXPECT_EQ(scroller.Body->Velocity(), (Vec2{-11.0f, 0.0f}));
}

TEST(ScrollingObjectTest, UnchangedValuesLeaveWhatPhysicsMadeOfTheVelocity) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    SceneObject& falling = AddFallingScroller(s.GetScene());
    auto& scroller = *falling.GetComponent<ScrollingObject>();
    // A change from 0 to -10, so it does write the velocity; from here on gravity adds the
    // vertical part.
    scroller.SetScrollSpeed(-10.0f);
    s.RunFor(0.2);
    const Vec2 fallen = scroller.Body->Velocity();
    ASSERT_LT(fallen.y, -1.0f) << "gravity has pulled it down";

    // The same value again must not write. Writing would set the vertical part to 0 and break off
    // the fall.
    scroller.SetScrollSpeed(-10.0f);
    EXPECT_EQ(scroller.Body->Velocity(), fallen);
    scroller.SetAtRest(false);
    EXPECT_EQ(scroller.Body->Velocity(), fallen);

    scroller.SetScrollSpeed(-11.0f);
    EXPECT_EQ(scroller.Body->Velocity(), (Vec2{-11.0f, 0.0f})) << "a real change clears the vertical part";

    // Rest sets the velocity to zero once, but a dynamic body goes on falling, so a second call
    // that wrote again would be noticed.
    scroller.SetAtRest(true);
    s.RunFor(0.2);
    const Vec2 fallingAtRest = scroller.Body->Velocity();
    ASSERT_LT(fallingAtRest.y, -1.0f);
    scroller.SetAtRest(true);
    EXPECT_EQ(scroller.Body->Velocity(), fallingAtRest);
}

// --- Ground tiles ---

namespace {
SceneObject& Tile(GameTestScene& s, int i) { return s.Find("Ground" + std::to_string(i)); }

// Stops both tiles, so a test can put one exactly where it wants it.
void HoldTiles(GameTestScene& s) {
    // At rest the tiles no longer scroll, but they still jump when they are past the edge.
    for (int i = 0; i < 2; ++i) Tile(s, i).GetComponent<ScrollingObject>()->SetAtRest(true);
}
}  // namespace

TEST(RepeatingBackgroundTest, TheFirstFramePublishesTheTileWidth) {
    GameTestScene s(QuietTuning());
    // Until a first frame has run the width reads as 0, so code that needs it has to wait for that
    // frame.
    EXPECT_EQ(s.Control().GroundWidth(), 0.0f);
    s.Frame();
    EXPECT_EQ(s.Control().GroundWidth(), 20.0f);
}

TEST(RepeatingBackgroundTest, ATileJumpsForwardOnlyWhenStrictlyPastOneWidth) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    HoldTiles(s);
    SceneObject& tile = Tile(s, 0);
    const float y = tile.Position().y;
    struct Case {
        float x;
        float expected;
    };
    // A jump adds two widths, 40. Exactly -20 stays put, -20.01 goes to 19.99 and -35 to 5, so the
    // overshoot is kept and the strip stays closed.
    for (Case c :
         {Case{-20.0f, -20.0f}, Case{-20.01f, -20.01f + 40.0f}, Case{-19.5f, -19.5f}, Case{-35.0f, 5.0f}}) {
        tile.SetPosition({c.x, y});
        s.Frame();
        EXPECT_FLOAT_EQ(tile.Position().x, c.expected) << c.x;
        EXPECT_EQ(tile.Position().y, y);
    }
}

TEST(RepeatingBackgroundTest, NoTileMovesOnBeforeTheRunOrWhilePaused) {
    GameTestScene s(QuietTuning());
    s.Frame();  // start screen: no run yet
    SceneObject& tile = Tile(s, 0);
    // Already past the edge at -20, so the tile would jump on the first frame that lets it.
    tile.SetPosition({-25.0f, tile.Position().y});
    s.RunFor(0.5);
    EXPECT_EQ(tile.Position().x, -25.0f);

    s.Control().BeginGame();
    s.Dialogs().Clear();
    // No frame has run since the game began, so the tile is held while still at -25; on resuming
    // it must land on exactly -25 + 40 = 15.
    HoldTiles(s);
    s.Control().SetIsPaused(true);
    s.RunFor(0.5);
    EXPECT_EQ(tile.Position().x, -25.0f);
    s.Control().SetIsPaused(false);
    s.Frame();
    EXPECT_FLOAT_EQ(tile.Position().x, 15.0f);
}

TEST(RepeatingBackgroundTest, TwoTilesMakeAnEndlessStripWhileTheWorldScrolls) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    s.Control().SetLevel(4);                            // faster than the first level
    const float step = 13.0f * Time::FixedStep * 2.0f;  // at most two steps per frame at -13
    double travelled = 0.0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const float before = Tile(s, 0).Position().x;
        s.Frame();
        const float a = Tile(s, 0).Position().x;
        const float b = Tile(s, 1).Position().x;
        // From -19.9 a step of 0.22 leads to -20.12 and the jump to 19.88; -19.9 - 19.88 + 40
        // gives the 0.22 back.
        travelled += a > before ? before - a + 40.0f : before - a;  // a jump forward is 40
        ASSERT_NEAR(std::fabs(a - b), 20.0f, 1e-3f) << "frame " << frame;
        // The jump waits for the tile to be past -20, so a tile may be found beyond it by what one
        // frame moves it.
        ASSERT_GE(std::min(a, b), -20.0f - step) << "frame " << frame;
        ASSERT_LE(std::max(a, b), 20.0f + 1e-3f) << "frame " << frame;
    }
    EXPECT_NEAR(travelled, 13.0 * 20.0, 13.0 * 0.05) << "20 s at 13 units per second";
}

TEST(ScrollingObjectTest, ABodilessScrollerIsASceneErrorAtCreation) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    // The error comes out of Instantiate itself, before any frame runs.
    EXPECT_THROW(
        s.GetScene().Instantiate([](SceneObject& o) { o.AddComponent<ScrollingObject>(); }, "NoBody"),
        std::runtime_error);
}
