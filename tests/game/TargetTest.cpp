/*
 * Follows one thrown item through its whole trip: parked asleep, thrown in by a spawn, leaving
 * play at the left or the bottom, and parked again. The fixture starts a run and holds one pool's
 * item with its rigid body, so the tests drive the same object through the pool's OnSpawn and the
 * item's Destroy. The push and the spin are not read directly but worked back from the velocities
 * after a physics step, so a test lets the physics step after a spawn before it measures.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"

using namespace ZEngine;

using gametest::GameTestScene;

namespace {

// Body speeds here are in degrees per second while Box2D's inertia works in radians, so the spin
// is converted before it is multiplied by the inertia.
constexpr float DegreesPerRadian = 57.29577951308232f;

// One item in each ingredient pool, and no pool spawning by itself.
gametest::Tuning QuietTuning() {
    gametest::Tuning t;
    // With a single item the pool has nothing else to hand out, so the item taken in SetUp is the
    // one each OnSpawn throws.
    t.items = {1, 20.0f, 40.0f, 0.0f};
    t.walls.factor = 0.0f;
    return t;
}

struct TargetTest : ::testing::Test {
    GameTestScene s{QuietTuning()};
    SpawnPool* pool = nullptr;
    Target* item = nullptr;
    RigidBody* body = nullptr;

    void SetUp() override {
        s.StartRun();
        pool = &s.Pool("Lettuces");
        item = dynamic_cast<Target*>(pool->Spawns()[0]);
        ASSERT_NE(item, nullptr);
        body = item->Object().GetComponent<RigidBody>();
        // The push and the spin are what is measured here: nothing takes off the spin meanwhile.
        body->SetAngularDrag(0.0f);
    }
    // Where the item comes in: the scene keeps it under the run's labels.
    Vec2 ThrowIn() const { return {10.0f, item->ThrowInY}; }
    // The world's speed when the item scrolls with the world; the game's items only fly.
    float Drift() { return item->Scroller() ? s.Control().WorldSpeed() : 0.0f; }

    // Frames until the physics has stepped at least once since the spawn.
    void UntilStepped() {
        // A frame may be shorter than a fixed step and pass without one, so the wait is on game
        // time rather than on a count of frames.
        const double start = Time::GameTime();
        while (Time::GameTime() - start < Time::FixedStep) s.Frame();
    }

    // Keeps the item where a test puts it.
    void Freeze() {
        // Without this, gravity would build the falling speed up again at the next step. The body
        // stays awake, since a sleeping item is not tested for leaving play.
        body->SetGravityScale(0.0f);
        body->SetVelocity({0.0f, 0.0f});
        body->SetAngularVelocity(0.0f);
    }
};

}  // namespace

TEST_F(TargetTest, ParkedItemsSleepWithoutGravity) {
    EXPECT_TRUE(item->IsDestroyed());
    EXPECT_FALSE(body->IsAwake());
    EXPECT_EQ(body->GravityScale(), 0.0f);
    EXPECT_EQ(item->Object().Position(), pool->Offscreen);
}

TEST_F(TargetTest, ASpawnThrowsTheItemInFromTheUpperRight) {
    pool->OnSpawn();
    EXPECT_FALSE(item->IsDestroyed());
    EXPECT_EQ(item->Offscreen(), pool->Offscreen) << "parking point taken before the move";
    EXPECT_TRUE(worldtest::Near(item->Object().Position(), ThrowIn()));
    EXPECT_TRUE(body->IsAwake());
    EXPECT_EQ(body->GravityScale(), 0.5f);

    UntilStepped();
    // Left is negative, so the weakest push sets an upper bound: force / mass * step. With a mass
    // of 2 and a step of 0.02 s, a push of 400 would change the speed by 4.
    EXPECT_LT(body->Velocity().x, Drift() - 400.0f / body->Mass() * Time::FixedStep + 1e-3f)
        << "scrolls and is pushed left";
    EXPECT_LT(body->Velocity().y, 0.0f) << "falls";
    EXPECT_GT(body->AngularVelocity(), 0.0f) << "spins";

    item->Destroy();
    EXPECT_EQ(item->Object().Position(), pool->Offscreen);
    EXPECT_FALSE(body->IsAwake());
    EXPECT_EQ(body->Velocity(), (Vec2{0.0f, 0.0f}));
    if (item->Scroller()) {
        EXPECT_TRUE(item->Scroller()->AtRest());
    }
}

TEST_F(TargetTest, PushAndSpinAreWholeNumbersInTheirRanges) {
    const float inertia = body->Body()->GetInertia();
    // Each start value lies beyond its range, so the first throw replaces it.
    int lowestPush = 1000, highestPush = 0, lowestSpin = 1000, highestSpin = 0;
    for (int i = 0; i < 300; ++i) {
        pool->OnSpawn();
        UntilStepped();
        // Only the first step carries the force, on top of any scrolling.
        const float push = -(body->Velocity().x - Drift()) * body->Mass() / Time::FixedStep;
        // Torque is the change of angular speed times inertia over the step; the item starts from
        // rest, so its whole spin is that change.
        const float spin = body->AngularVelocity() / DegreesPerRadian * inertia / Time::FixedStep;
        ASSERT_NEAR(push, std::round(push), 0.01f) << i;
        ASSERT_NEAR(spin, std::round(spin), 0.01f) << i;
        lowestPush = std::min(lowestPush, static_cast<int>(std::lround(push)));
        highestPush = std::max(highestPush, static_cast<int>(std::lround(push)));
        lowestSpin = std::min(lowestSpin, static_cast<int>(std::lround(spin)));
        highestSpin = std::max(highestSpin, static_cast<int>(std::lround(spin)));
        // Destroy clears the velocities. A respawn in flight keeps them, and the next sample would
        // then hold two pushes.
        item->Destroy();
    }
    EXPECT_GE(lowestPush, 400);
    EXPECT_LE(highestPush, 800);
    // These four bounds check that the draws reach both ends. Each covers about a twentieth of its
    // range, such as 400 to 419 of 400 to 800, which 300 even draws would hardly ever miss.
    EXPECT_LT(lowestPush, 420);
    EXPECT_GT(highestPush, 780);
    EXPECT_GE(lowestSpin, 100);
    EXPECT_LE(highestSpin, 199);
    EXPECT_LT(lowestSpin, 105);
    EXPECT_GT(highestSpin, 194);
}

TEST_F(TargetTest, LeavesPlayPastTheLeftEdgeOrAtTheBottom) {
    struct Case {
        Vec2 at;
        bool out;
    };
    // The two edges differ: x has to be below -20, so -20 itself is still in play, while y = -6 is
    // already out.
    for (Case c : {Case{{-20.0f, 0.0f}, false}, Case{{-20.01f, 0.0f}, true}, Case{{0.0f, -6.0f}, true},
                   Case{{0.0f, -5.99f}, false}}) {
        pool->OnSpawn();
        // The push has to be spent before Freeze, or it would move the item off the position under
        // test.
        UntilStepped();
        Freeze();
        item->Object().SetPosition(c.at);
        s.Frame();
        EXPECT_EQ(item->IsDestroyed(), c.out) << c.at.x << ", " << c.at.y;
        if (c.out) {
            EXPECT_EQ(item->Object().Position(), pool->Offscreen);
            EXPECT_FALSE(body->IsAwake());
        }
        // A spawn takes the item's current position as its parking point. An item left in play at
        // (-20, 0) would park there in the next case, and the check against the pool's point would
        // fail.
        item->Destroy();
    }
}

TEST_F(TargetTest, ASleepingItemIsNeverTestedForLeavingPlay) {
    pool->OnSpawn();
    UntilStepped();
    body->Sleep();
    // Well below the bottom edge at -6, where an item that is awake would be destroyed.
    item->Object().SetPosition({0.0f, -10.0f});
    s.Frames(3);
    EXPECT_FALSE(item->IsDestroyed());
    EXPECT_EQ(item->Object().Position(), (Vec2{0.0f, -10.0f}));
}

TEST_F(TargetTest, DestroyOnAParkedItemOnlyPutsItToRest) {
    // Never spawned, so Destroy has to clear the motion and the rotation but leave the position
    // alone.
    item->Object().SetPosition({2.0f, 3.0f});
    item->Object().SetRotation(45.0f);
    body->WakeUp();
    body->SetVelocity({1.0f, 2.0f});
    body->SetAngularVelocity(30.0f);
    body->SetGravityScale(1.0f);
    item->Destroy();
    EXPECT_EQ(item->Object().Position(), (Vec2{2.0f, 3.0f}));
    EXPECT_EQ(item->Object().Rotation(), 0.0f);
    EXPECT_EQ(body->Velocity(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(body->AngularVelocity(), 0.0f);
    EXPECT_EQ(body->GravityScale(), 0.0f);
    EXPECT_FALSE(body->IsAwake());
    EXPECT_TRUE(item->IsDestroyed());
}

TEST_F(TargetTest, ARespawnInFlightKeepsItsMotionAndAddsANewPush) {
    pool->OnSpawn();
    s.RunFor(0.3);
    const Vec2 reached = item->Object().Position();
    const Vec2 before = body->Velocity();
    const float spinBefore = body->AngularVelocity();
    pool->OnSpawn();
    EXPECT_EQ(item->Offscreen(), reached) << "parks from now on where it was";
    EXPECT_TRUE(worldtest::Near(item->Object().Position(), ThrowIn()));
    EXPECT_EQ(body->Velocity(), before) << "the velocity is not cleared";

    const double start = Time::GameTime();
    UntilStepped();
    // The push acts in the first step only but gravity in each one, so the fall is checked against
    // the number of steps that really ran.
    const int steps = static_cast<int>(std::lround((Time::GameTime() - start) / Time::FixedStep));
    const float pushed = (before.x - body->Velocity().x) * body->Mass() / Time::FixedStep;
    EXPECT_GE(pushed, 400.0f - 0.01f);
    EXPECT_LE(pushed, 800.0f + 0.01f);
    // Half gravity is 4.905, so a step of 0.02 s would add 0.0981 to the falling speed. Starting
    // from before.y shows that the old fall was kept.
    EXPECT_NEAR(body->Velocity().y, before.y - 0.5f * 9.81f * Time::FixedStep * static_cast<float>(steps),
                1e-3f);
    EXPECT_GT(body->AngularVelocity(), spinBefore) << "the new spin comes on top";
}
