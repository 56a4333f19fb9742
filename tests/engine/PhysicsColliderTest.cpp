/*
 * Checks polygon colliders through what the engine reports: world bounds, resting heights,
 * velocities and logged contacts. The tests build objects with the fixture's Box helper, change
 * them by code, then advance a fixed number of physics steps and look at the result. A touching
 * pair adds one record for each side that logs, so two boxes meeting once leave two entries in the
 * shared contacts list. Passing std::nullopt for the body type makes static ground.
 */
#include <cmath>
#include <stdexcept>

#include "PhysicsTestSupport.h"

using namespace ZEngine;

namespace {

struct BoundsCase {
    Vec2 position;
    float rotation;
    Vec2 offset;
    Rect expected;
};

class BoundsAfterTeleport : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

// No step runs between the setters and Bounds(), so the result must come from the pose just set.
// For the second case the 2 by 1 box has its centre at (10, 5) + (1, -1) = (11, 4), giving x 10 to
// 12 and y 3.5 to 4.5.
TEST_P(BoundsAfterTeleport, AreExactBeforeAnyStep) {
    const auto& c = GetParam();
    auto& object = Box("Item", {0, 0}, {2, 1});
    auto& collider = *object.GetComponent<PolygonCollider>();
    collider.SetOffset(c.offset);
    object.SetRotation(c.rotation);
    object.SetPosition(c.position);
    const Rect b = collider.Bounds();
    EXPECT_NEAR(b.min.x, c.expected.min.x, 1e-5f);
    EXPECT_NEAR(b.min.y, c.expected.min.y, 1e-5f);
    EXPECT_NEAR(b.max.x, c.expected.max.x, 1e-5f);
    EXPECT_NEAR(b.max.y, c.expected.max.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsAfterTeleport,
    ::testing::Values(BoundsCase{{10, 5}, 0, {0, 0}, {{9, 4.5f}, {11, 5.5f}}},
                      BoundsCase{{10, 5}, 0, {1, -1}, {{10, 3.5f}, {12, 4.5f}}},
                      // A quarter turn swaps width and height and turns the offset with it.
                      BoundsCase{{0, 0}, 90, {0, 0}, {{-0.5f, -1}, {0.5f, 1}}},
                      BoundsCase{{0, 0}, 90, {1, 0}, {{-0.5f, 0}, {0.5f, 2}}}));

TEST_F(PhysicsTest, BoundsFollowTheSimulatedPose) {
    auto& object = Box("Faller", {0, 10}, {1, 1});
    Steps(10);
    const Rect b = object.GetComponent<PolygonCollider>()->Bounds();
    EXPECT_NEAR(b.Center().y, object.Position().y, 1e-5f);
    // The top edge started at 10.5, so anything lower proves that the bounds moved with the fall.
    EXPECT_LT(b.max.y, 10.5f);
    EXPECT_NEAR(b.Height(), 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, BoundsOfAStaticColliderMovedByCode) {
    auto& object = Box("Wall", {0, 0}, {1, 3}, std::nullopt);
    object.SetPosition({15.0f, -2.0f});
    const Rect b = object.GetComponent<PolygonCollider>()->Bounds();
    // Exact comparison works because these halves have exact float values.
    EXPECT_EQ(b, (Rect{{14.5f, -3.5f}, {15.5f, -0.5f}}));
}

// The platform starts at x 48 to 52, far from the faller. Only if its collision shape moved too
// can the faller stop at 1.0, the platform's top at 0.5 plus half the faller's height.
TEST_F(PhysicsTest, StaticColliderMovedByCodeCollidesAtItsNewPlace) {
    auto& platform = Box("Platform", {50, 0}, {4, 1}, std::nullopt);
    platform.SetPosition({0.0f, 0.0f});
    auto& faller = Box("Faller", {0, 1.2f}, {1, 1});
    Steps(50);
    EXPECT_NEAR(faller.Position().y, 1.0f, 0.02f);
}

struct BadPoints {
    const char* what;
    std::vector<Vec2> points;
};

class BadPolygon : public PhysicsTest, public ::testing::WithParamInterface<BadPoints> {};

TEST_P(BadPolygon, IsRefusedAndTheShapeStays) {
    auto& collider = *Box("Item", {0, 0}, {1, 1}).GetComponent<PolygonCollider>();
    // A copy, not a reference, so a refused call that still altered the points would show up
    // below.
    const auto before = collider.Points();
    EXPECT_THROW(collider.SetPoints(GetParam().points), std::invalid_argument) << GetParam().what;
    EXPECT_EQ(collider.Points(), before);
}

// Box2D polygons take three to eight points, which the first two cases miss on either side. The
// next two enclose no usable area, and NAN needs a case of its own because comparisons with it are
// false.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPolygon,
    ::testing::Values(
        BadPoints{"two points", {{0, 0}, {1, 0}}},
        BadPoints{"nine points",
                  {{0, 0}, {1, 0}, {2, 0.1f}, {3, 0.3f}, {4, 1}, {3, 2}, {2, 2.5f}, {1, 2.5f}, {0, 2}}},
        BadPoints{"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        BadPoints{"all in one spot", {{1, 1}, {1, 1.001f}, {1.001f, 1}}},
        BadPoints{"not finite", {{0, 0}, {1, 0}, {0, NAN}}}));

TEST_F(PhysicsTest, NonConvexPointsUseTheirHull) {
    auto& object = Box("Item", {0, 0}, {1, 1}, std::nullopt);
    auto& collider = *object.GetComponent<PolygonCollider>();
    // An arrow head: its notch is filled in by the hull.
    collider.SetPoints({{0, 0}, {2, 1}, {0, 2}, {1, 1}});
    EXPECT_EQ(collider.Bounds(), (Rect{{0, 0}, {2, 2}}));
    // The probe covers x 0.4 to 0.6 and y 0.9 to 1.1, wholly inside the notch, so it touches the
    // hull but would miss the arrow head's own outline. As a trigger it is not pushed out.
    auto& probe = Box("Probe", {0.5f, 1.0f}, {0.2f, 0.2f}, RigidBody::BodyType::Dynamic, true);
    probe.GetComponent<RigidBody>()->SetGravityScale(0.0f);
    Step();
    EXPECT_EQ(contacts.size(), 2u);
}

TEST_F(PhysicsTest, ConstructorRefusesBadPoints) {
    EXPECT_THROW(PolygonCollider({{0, 0}, {1, 0}}), std::invalid_argument);
}

TEST_F(PhysicsTest, TriggerFlagCanChangeAtRunTime) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    auto& faller = Box("Faller", {0, 1.2f}, {1, 1});
    faller.GetComponent<PolygonCollider>()->SetTrigger(true);
    Steps(50);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_TRUE(contacts[0].trigger);
    // Below -1.0 the faller's top is under the platform's bottom at -0.5, so it has passed right
    // through.
    EXPECT_LT(faller.Position().y, -1.0f);
}

TEST_F(PhysicsTest, DensityDoesNotChangeTheSetMass) {
    auto& object = Box("Item", {0, 0}, {1, 1});
    auto& body = *object.GetComponent<RigidBody>();
    body.SetGravityScale(0.0f);
    object.GetComponent<PolygonCollider>()->SetDensity(50.0f);
    body.AddForce({10.0f, 0.0f});
    Step();
    // This expects a mass of 1: 10 * 0.02 s = 0.2. If density 50 set the mass of this 1 by 1 box,
    // the speed would be only 0.004.
    EXPECT_NEAR(body.Velocity().x, 10.0f * Time::FixedStep, 1e-5f);
    EXPECT_THROW(object.GetComponent<PolygonCollider>()->SetDensity(-1.0f), std::invalid_argument);
}

}  // namespace

namespace {

// Shapes collide where their points are: a body set down on the ground rests where it was put
// (within the solver's slop), never above it. Game code compares heights with the start height.
class RestingHeight : public PhysicsTest, public ::testing::WithParamInterface<std::vector<Vec2>> {};

TEST_P(RestingHeight, IsWhereTheBodyWasPut) {
    Box("Platform", {0, -2}, {20, 1}, std::nullopt);
    auto& body = scene.Instantiate(
        [&](SceneObject& o) {
            // Each case must therefore list a lowest point first. For the triangle that is y -0.5,
            // so the body starts at -1.5 + 0.5 = -1.0.
            o.SetPosition({0.0f, -1.5f - GetParam()[0].y});  // lowest point on the ground's top
            // Without this a tilt could change the height of the body's origin and blur the
            // comparison.
            o.AddComponent<RigidBody>().SetFixedRotation(true);
            o.AddComponent<PolygonCollider>(GetParam());
        },
        "Body");
    const float start = body.Position().y;
    Steps(100);
    EXPECT_LE(body.Position().y, start);
    // Just above Box2D's linear slop of 0.005, the overlap its solver leaves between resting
    // shapes.
    EXPECT_NEAR(body.Position().y, start, 0.006f);
    EXPECT_EQ(body.GetComponent<RigidBody>()->Velocity().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestingHeight,
                         ::testing::Values(PolygonCollider::Box({0.8f, 1.2f}),
                                           PolygonCollider::Box({3.0f, 0.2f}),
                                           std::vector<Vec2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.8f}}));

TEST_F(PhysicsTest, TinyShapesStillCollide) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    auto& speck = Box("Speck", {0, 1}, {0.02f, 0.02f});
    Steps(100);
    // The speck should rest near 0.51, the platform's top plus half its own height.
    EXPECT_GT(speck.Position().y, 0.4f);
    EXPECT_LT(speck.Position().y, 0.6f);
}

}  // namespace

namespace {

// The child has no body of its own and must move with its parent's. The parent's box stays within
// x -0.5 to 0.5 and so never meets the target at x = 3.
TEST_F(PhysicsTest, ColliderOnAChildOfAFallingBodyIsCarriedAlong) {
    auto& parent = Box("Faller", {0, 5}, {1, 1});
    parent.GetComponent<RigidBody>()->SetGravityScale(0.0f);
    parent.GetComponent<RigidBody>()->SetVelocity({0.0f, -10.0f});
    SceneObject& child = scene.Instantiate(
        [](SceneObject& o) {
            o.SetLocalPosition({3.0f, 0.0f});
            o.AddComponent<PolygonCollider>(PolygonCollider::Box({0.5f, 0.5f}), Vec2{}, true);
            o.AddComponent<ContactLogger>(nullptr);
        },
        "Sensor", &parent);
    // The lambda above captures nothing, so the logger gets the contacts list here, before the
    // first step.
    child.GetComponent<ContactLogger>()->Log_ = &contacts;
    auto& target = Box("Target", {3, 0}, {0.5f, 0.5f});
    target.GetComponent<RigidBody>()->SetGravityScale(0.0f);
    target.GetComponent<RigidBody>()->SetVelocity({0.0f, 0.5f});  // awake: sleeping bodies sense nothing
    Steps(30);  // the child reaches the target after about 0.45 s
    EXPECT_NEAR(child.Position().y, parent.Position().y, 1e-5f);
    const Rect b = child.GetComponent<PolygonCollider>()->Bounds();
    EXPECT_NEAR(b.Center().x, 3.0f, 1e-5f);
    bool sensed = false;
    // Requiring Sensor as self proves that the contact reached the child's object, not just the
    // parent that owns the body.
    for (const auto& c : contacts) sensed |= c.self == "Sensor" && c.other == "Target" && c.trigger;
    EXPECT_TRUE(sensed);
}

}  // namespace
