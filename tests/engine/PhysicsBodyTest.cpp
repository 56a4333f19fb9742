/*
 * Runs small scenes through the engine's fixed step and compares speeds, poses and contacts with
 * values worked out from force, mass, inertia and gravity. A test usually makes objects with Box,
 * changes their RigidBody, calls Step or Steps, then reads the body or its scene object. What is
 * set between two steps acts in the next one. The bodies live in the shared
 * PhysicsWorld::Instance(), and contacts gathers the touches that the steps report. Exact
 * comparisons mark places where a body must not move at all, or must match another bit for bit.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "PhysicsTestSupport.h"

using namespace ZEngine;

namespace {
constexpr float Dt = Time::FixedStep;
constexpr float Gravity = 9.81f;
// RigidBody and SceneObject give angles in degrees, while the inertia formulas below give radians.
constexpr float DegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

struct ForceCase {
    float mass;
    Vec2 force;
};

class ForceOverOneStep : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// From rest, one step gives a speed of force / mass * Dt. With a mass of 2.5 and a force of 200
// that is 80 * Dt. Gravity is switched off so that the force is the only cause of motion.
TEST_P(ForceOverOneStep, GivesForceTimesStepOverMassAndNoMore) {
    const auto [mass, force] = GetParam();
    auto& object = Box("Item", {0, 0}, {1, 1});
    auto& body = *object.GetComponent<RigidBody>();
    body.SetGravityScale(0.0f);
    body.SetMass(mass);
    body.AddForce(force);
    Step();
    EXPECT_NEAR(body.Velocity().x, force.x * Dt / mass, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, force.y * Dt / mass, 1e-4f);
    // The force is gone after its one step.
    const Vec2 after = body.Velocity();
    Step();
    EXPECT_NEAR(body.Velocity().x, after.x, 1e-5f);
    EXPECT_NEAR(body.Velocity().y, after.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceOverOneStep,
                         ::testing::Values(ForceCase{1.0f, {-600.0f, 0.0f}}, ForceCase{2.5f, {0.0f, 200.0f}},
                                           ForceCase{0.25f, {30.0f, -40.0f}}));

TEST_F(PhysicsTest, ForceSetBeforeCreationActsOnTheFirstStep) {
    auto& object = scene.Instantiate(
        [](SceneObject& o) {
            auto& body = o.AddComponent<RigidBody>();
            body.SetGravityScale(0.0f);
            body.SetMass(2.0f);
            // The force is given while the object is still being built, before its collider is
            // added, so it has to be kept for the first step. It then gives 100 / 2 * Dt.
            body.AddForce({100.0f, 0.0f});
            o.AddComponent<PolygonCollider>();
        },
        "Early");
    Step();
    EXPECT_NEAR(object.GetComponent<RigidBody>()->Velocity().x, 100.0f * Dt / 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, TorqueOverOneStepUsesTheShapesInertiaScaledToTheMass) {
    const Vec2 size{2.0f, 1.0f};
    const float mass = 3.0f;
    auto& object = Box("Spinner", {0, 0}, size);
    auto& body = *object.GetComponent<RigidBody>();
    body.SetGravityScale(0.0f);
    body.SetMass(mass);
    body.AddTorque(150.0f);
    Step();
    // This is the inertia of a solid rectangle about its centre: 3 * (4 + 1) / 12 = 1.25. The
    // torque of 150 then gives 120 radians per second squared. Box2D changes the speed before it
    // moves the body, so the first step already turns the object by the new speed times Dt.
    const float inertia = mass * (size.x * size.x + size.y * size.y) / 12.0f;
    const float expectedDegrees = 150.0f * Dt / inertia * DegreesPerRadian;
    EXPECT_NEAR(body.AngularVelocity(), expectedDegrees, expectedDegrees * 1e-3f);
    // The pose is written back in degrees.
    EXPECT_NEAR(object.Rotation(), expectedDegrees * Dt, 1e-3f);
}

// A body whose only shape collides with nothing (a trigger, or a shape switched off, which has
// no fixture in Box2D at all) still turns as that shape says.
class NonCollidingShapeCase : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NonCollidingShapeCase, StillGivesTheBodyItsInertia) {
    const bool switchedOff = GetParam();
    const Vec2 size{2.0f, 1.0f};
    // With the parameter false the shape is a trigger; with true it starts out solid and is
    // disabled on the next line.
    auto& object = Box("Spinner", {0, 0}, size, RigidBody::BodyType::Dynamic, !switchedOff);
    if (switchedOff) object.GetComponent<PolygonCollider>()->SetEnabled(false);
    Step();  // the switch reaches Box2D
    auto& body = *object.GetComponent<RigidBody>();
    body.SetGravityScale(0.0f);
    body.SetMass(3.0f);
    body.AddTorque(150.0f);
    Step();
    const float inertia = 3.0f * (size.x * size.x + size.y * size.y) / 12.0f;
    const float expectedDegrees = 150.0f * Dt / inertia * DegreesPerRadian;
    EXPECT_NEAR(body.AngularVelocity(), expectedDegrees, expectedDegrees * 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(TriggerOrSwitchedOff, NonCollidingShapeCase, ::testing::Bool());

TEST_F(PhysicsTest, FixedRotationIgnoresTorqueAndKeepsTheSetMass) {
    auto& object = Box("Fixed", {0, 0}, {1, 1});
    auto& body = *object.GetComponent<RigidBody>();
    body.SetGravityScale(0.0f);
    body.SetMass(4.0f);
    // Box2D works out a body's mass again from its shapes when fixed rotation changes. Setting it
    // after SetMass checks that the mass of 4 survives, so the speed is 40 / 4 * Dt.
    body.SetFixedRotation(true);
    body.AddTorque(100.0f);
    body.AddForce({40.0f, 0.0f});
    Step();
    EXPECT_EQ(body.AngularVelocity(), 0.0f);
    EXPECT_NEAR(body.Velocity().x, 40.0f * Dt / 4.0f, 1e-4f);
}

class GravityScaleCase : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(GravityScaleCase, ScalesTheFallOfOneStep) {
    const float scale = GetParam();
    auto& body = *Box("Faller", {0, 10}, {1, 1}).GetComponent<RigidBody>();
    body.SetGravityScale(scale);
    Step();
    EXPECT_NEAR(body.Velocity().y, -Gravity * scale * Dt, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScaleCase, ::testing::Values(0.0f, 0.5f, 1.0f, 2.0f));

TEST_F(PhysicsTest, WorldGravityCanChange) {
    EXPECT_EQ(PhysicsWorld::Instance().Gravity(), (Vec2{0.0f, -9.81f}));
    PhysicsWorld::Instance().SetGravity({0.0f, -20.0f});
    auto& body = *Box("Faller", {0, 10}, {1, 1}).GetComponent<RigidBody>();
    Step();
    EXPECT_NEAR(body.Velocity().y, -20.0f * Dt, 1e-5f);
}

TEST_F(PhysicsTest, SleepingBodyStaysPutUntilWoken) {
    auto& object = Box("Sleeper", {0, 5}, {1, 1});
    auto& body = *object.GetComponent<RigidBody>();
    body.SetVelocity({3.0f, 0.0f});
    // Box2D clears a body's speed when it is put to sleep, so the 3 units per second set above are
    // lost and waking does not bring them back.
    body.Sleep();
    EXPECT_FALSE(body.IsAwake());
    EXPECT_EQ(body.Velocity(), (Vec2{0.0f, 0.0f}));
    Steps(5);
    // Gravity neither moves nor wakes a sleeping body, so the position has to be exactly the same.
    EXPECT_EQ(object.Position(), (Vec2{0.0f, 5.0f}));
    body.WakeUp();
    EXPECT_TRUE(body.IsAwake());
    Step();
    EXPECT_LT(object.Position().y, 5.0f);
}

TEST_F(PhysicsTest, ForceWakesASleepingBody) {
    auto& body = *Box("Sleeper", {0, 5}, {1, 1}).GetComponent<RigidBody>();
    body.SetGravityScale(0.0f);
    body.Sleep();
    // Box2D ignores a force on a sleeping body unless the call also wakes it, so the body must be
    // awake before the step runs.
    body.AddForce({50.0f, 0.0f});
    EXPECT_TRUE(body.IsAwake());
    Step();
    EXPECT_NEAR(body.Velocity().x, 50.0f * Dt, 1e-4f);
}

TEST_F(PhysicsTest, SleepBeforeCreationMakesTheBodyAsleep) {
    auto& object = scene.Instantiate(
        [](SceneObject& o) {
            o.SetPosition({0, 3});
            // Sleep is asked for during building, and the collider added afterwards must not wake
            // the body.
            o.AddComponent<RigidBody>().Sleep();
            o.AddComponent<PolygonCollider>();
        },
        "Parked");
    EXPECT_FALSE(object.GetComponent<RigidBody>()->IsAwake());
    Steps(3);
    EXPECT_EQ(object.Position(), (Vec2{0.0f, 3.0f}));
}

TEST_F(PhysicsTest, SettingThePositionTeleportsTheBodyAndKeepsItsVelocity) {
    auto& object = Box("Item", {0, 0}, {1, 1});
    auto& body = *object.GetComponent<RigidBody>();
    body.SetGravityScale(0.0f);
    body.SetVelocity({5.0f, 0.0f});
    Step();
    // The new position reaches the body before the step moves it, so x ends at 10 + 5 * Dt. The
    // speed is left alone.
    object.SetPosition({10.0f, 5.0f});
    Step();
    EXPECT_NEAR(object.Position().x, 10.0f + 5.0f * Dt, 1e-4f);
    EXPECT_NEAR(object.Position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(body.Velocity().x, 5.0f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyMovesByVelocityAloneAndStaticNeverMoves) {
    auto& kinematic = Box("Wall", {0, 0}, {1, 1}, RigidBody::BodyType::Kinematic);
    auto& fixed = Box("Ground", {5, 0}, {1, 1}, RigidBody::BodyType::Static);
    auto& bare = Box("Bare", {9, 0}, {1, 1}, std::nullopt);
    kinematic.GetComponent<RigidBody>()->SetVelocity({-10.0f, 0.0f});
    // Box2D applies forces to dynamic bodies only, so even this large one leaves y at 0.
    kinematic.GetComponent<RigidBody>()->AddForce({0.0f, 1000.0f});
    fixed.GetComponent<RigidBody>()->AddForce({1000.0f, 0.0f});
    Steps(10);
    EXPECT_NEAR(kinematic.Position().x, -10.0f * Dt * 10, 1e-4f);
    EXPECT_NEAR(kinematic.Position().y, 0.0f, 1e-6f);
    EXPECT_EQ(fixed.Position(), (Vec2{5.0f, 0.0f}));
    EXPECT_EQ(bare.Position(), (Vec2{9.0f, 0.0f}));
    EXPECT_EQ(bare.GetComponent<PolygonCollider>()->AttachedRigidBody(), nullptr);
}

TEST_F(PhysicsTest, ChangingTheBodyTypeAtRunTime) {
    auto& object = Box("Item", {0, 0}, {1, 1}, RigidBody::BodyType::Kinematic);
    auto& body = *object.GetComponent<RigidBody>();
    Step();
    EXPECT_EQ(object.Position(), (Vec2{0.0f, 0.0f}));
    // Box2D drops a body's pending forces when its type changes, so the force is added after the
    // change.
    body.SetType(RigidBody::BodyType::Dynamic);
    body.SetGravityScale(0.0f);
    body.AddForce({10.0f, 0.0f});
    Step();
    EXPECT_NEAR(body.Velocity().x, 10.0f * Dt / body.Mass(), 1e-4f);
}

TEST_F(PhysicsTest, InactiveObjectsBodyIsNotSimulated) {
    auto& object = Box("Hidden", {0, 5}, {1, 1});
    object.SetActive(false);
    Steps(5);
    EXPECT_EQ(object.Position(), (Vec2{0.0f, 5.0f}));
    object.SetActive(true);
    Step();
    EXPECT_LT(object.Position().y, 5.0f);
}

TEST_F(PhysicsTest, ColliderAddedBeforeTheRigidBodyJoinsIt) {
    auto& object = scene.Instantiate(
        [](SceneObject& o) {
            o.SetPosition({0, 5});
            o.AddComponent<PolygonCollider>();
            o.AddComponent<RigidBody>();
        },
        "Reversed");
    // A rigid body added to a live object takes over a collider that made its own static body.
    auto& late = Box("Late", {3, 5}, {1, 1}, std::nullopt);
    late.AddComponent<RigidBody>();
    // One body for each object: had the late collider kept its own static body, there would be
    // three.
    EXPECT_EQ(PhysicsWorld::Instance().BodyCount(), 2);
    Step();
    EXPECT_LT(object.Position().y, 5.0f);
    EXPECT_LT(late.Position().y, 5.0f);
    EXPECT_EQ(late.GetComponent<PolygonCollider>()->AttachedRigidBody(), late.GetComponent<RigidBody>());
}

TEST_F(PhysicsTest, BodiesGoAwayWithTheirObjects) {
    Box("A", {0, 0}, {1, 1});
    Box("B", {3, 0}, {1, 1}, std::nullopt);
    // B has no RigidBody, yet its collider still needs a body in the world, so it counts too.
    EXPECT_EQ(PhysicsWorld::Instance().BodyCount(), 2);
    scene.Clear();
    EXPECT_EQ(PhysicsWorld::Instance().BodyCount(), 0);
}

TEST_F(PhysicsTest, ResetRefusesWhileBodiesExist) {
    Box("A", {0, 0}, {1, 1});
    EXPECT_THROW(PhysicsWorld::Instance().Reset(), std::logic_error);
}

TEST_F(PhysicsTest, BadMassIsRefused) {
    auto& body = *Box("A", {0, 0}, {1, 1}).GetComponent<RigidBody>();
    EXPECT_THROW(body.SetMass(0.0f), std::invalid_argument);
    EXPECT_THROW(body.SetMass(-1.0f), std::invalid_argument);
    // NaN is neither below nor equal to zero, so a plain mass <= 0 test would let it through.
    EXPECT_THROW(body.SetMass(NAN), std::invalid_argument);
    EXPECT_EQ(body.Mass(), 1.0f);
}

TEST_F(PhysicsTest, ABodyTakenOutOfSimulationNeitherMovesNorTouchesUntilPutBack) {
    auto& item = Box("Item", {0, 5}, {1, 1});
    auto& body = *item.GetComponent<RigidBody>();
    body.SetVelocity({2.0f, 0.0f});
    body.SetSimulated(false);
    // The sensor lies right over the item, so a contact would be reported if the item were still
    // in the world.
    Box("Sensor", {0, 5}, {2, 2}, RigidBody::BodyType::Static, true);
    Steps(10);
    EXPECT_EQ(item.Position(), (Vec2{0.0f, 5.0f})) << "a dynamic body out of the world stands still";
    EXPECT_TRUE(contacts.empty());
    EXPECT_EQ(body.Velocity(), (Vec2{2.0f, 0.0f}));
    body.SetSimulated(true);
    // The overlap was there all along, but it counts as a new contact in the first step after the
    // return, and the kept speed moves the item again.
    Step();
    EXPECT_GT(item.Position().x, 0.0f);
    EXPECT_LT(item.Position().y, 5.0f);
    EXPECT_NE(std::find(contacts.begin(), contacts.end(), ContactRecord{"Item", "Sensor", true}),
              contacts.end());
}

// A kinematic body out of the world coasts: it must end where the world would have moved it,
// bit for bit, or a check that parks walls off screen would part from the game it checks.
struct CoastCase {
    const char* name;
    Vec2 velocity;
    float spin;  // degrees per second
};

class CoastingBody : public PhysicsTest, public ::testing::WithParamInterface<CoastCase> {};

TEST_P(CoastingBody, MovesExactlyAsTheWorldMovesItsTwinAndTouchesNothing) {
    const CoastCase& c = GetParam();
    auto& inWorld = Box("InWorld", {3.3f, -1.7f}, {1, 4}, RigidBody::BodyType::Kinematic, true);
    auto& coasting = Box("Coasting", {3.3f, -1.7f}, {1, 4}, RigidBody::BodyType::Kinematic, true);
    // Dynamic sensors along the way: only a body in the world can meet them.
    for (int i = 0; i < 8; ++i) {
        // The probes stand 3 units apart, from x = 3.3 down to -17.7. They are dynamic because
        // Box2D makes no contact between two kinematic bodies, and weightless so that they stay in
        // the way.
        auto& probe = Box("Probe", {3.3f - 3.0f * static_cast<float>(i), -1.7f}, {0.5f, 0.5f});
        probe.GetComponent<RigidBody>()->SetGravityScale(0.0f);
        probe.GetComponent<PolygonCollider>()->SetTrigger(true);
    }
    auto& a = *inWorld.GetComponent<RigidBody>();
    auto& b = *coasting.GetComponent<RigidBody>();
    // The body leaves the world before its speeds are set, so they must be stored and used while
    // it is outside.
    b.SetSimulated(false);
    for (RigidBody* body : {&a, &b}) {
        body->SetVelocity(c.velocity);
        body->SetAngularVelocity(c.spin);
    }
    for (int step = 0; step < 150; ++step) {
        if (step == 50)  // a level's new speed reaches both
            for (RigidBody* body : {&a, &b}) body->SetVelocity(c.velocity * 1.1f);
        if (step == 100)  // moved by code, as a ground tile jumps to the front
            for (SceneObject* o : {&inWorld, &coasting}) o->SetPosition(o->Position() + Vec2{40.0f, 0.0f});
        Step();
        ASSERT_EQ(coasting.Position(), inWorld.Position()) << c.name << ", step " << step;
        ASSERT_EQ(coasting.Rotation(), inWorld.Rotation()) << c.name << ", step " << step;
        // When Box2D cuts a step that is too long it lowers the speed itself, not just the
        // distance, so the speeds must agree as well.
        ASSERT_EQ(b.Velocity(), a.Velocity()) << c.name << ", step " << step;
        PhysicsWorld::Instance().UpdateDrawnPoses(0.4f);
        ASSERT_EQ(coasting.DrawnPosition(), inWorld.DrawnPosition()) << c.name << ", step " << step;
    }
    for (const ContactRecord& r : contacts) EXPECT_NE(r.other, "Coasting") << c.name;
    // Back in the world it goes on from the same place, and meets what is in its way again.
    b.SetSimulated(true);
    // Clearing the list first proves that the contact found below came after the return. The start
    // position is where the first probe stands.
    contacts.clear();
    coasting.SetPosition({3.3f, -1.7f});
    Step();
    EXPECT_NE(std::find(contacts.begin(), contacts.end(), ContactRecord{"Probe", "Coasting", true}),
              contacts.end())
        << c.name;
}

// Box2D by default limits one step to 2 units of movement and a quarter turn. The last two cases
// go past these limits, so the coasting body must be cut in the same way as its twin.
INSTANTIATE_TEST_SUITE_P(Cases, CoastingBody,
                         ::testing::Values(CoastCase{"a wall's scroll", {-10.0f, 0.0f}, 0.0f},
                                           CoastCase{"slanting and turning", {-3.7f, 1.3f}, 37.0f},
                                           // beyond the world's limits of one step's move and turn
                                           CoastCase{"faster than a step may move", {-180.0f, 0.0f}, 0.0f},
                                           CoastCase{"faster than a step may turn", {-1.0f, 0.0f}, 6000.0f}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a wall's scroll" becomes "a_wall_s_scroll".
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });

// A step's own clock readings are wasted on a headless check; every program takes the
// stopped clock in place of the library's (a busy world would show some time otherwise).
TEST_F(PhysicsTest, StepsReadNoClock) {
    // The 300 crates form 5 rows of 60, with x from -45 to 43.5, well within the ground's 200
    // units. The rows start 1.2 apart while a crate is 1 high, so they fall and collide, which
    // gives the step real work to time.
    Box("Ground", {0, -1}, {200, 1}, RigidBody::BodyType::Static);
    for (int i = 0; i < 300; ++i)
        Box("Crate", {static_cast<float>(i % 60) * 1.5f - 45.0f, static_cast<float>(i / 60) * 1.2f}, {1, 1});
    Steps(30);
    // Box2D fills the profile with the times of its latest step; with a clock that stands still
    // each difference is exactly 0.
    const b2Profile& profile = PhysicsWorld::Instance().World().GetProfile();
    EXPECT_EQ(profile.step, 0.0f);
    EXPECT_EQ(profile.solve, 0.0f);
    EXPECT_EQ(profile.broadphase, 0.0f);
}

}  // namespace
