#include <box2d/box2d.h>

#include <functional>
#include <optional>
#include <string>

#include "PhysicsTestSupport.h"

using namespace ZEngine;

namespace {

using Type = RigidBody::BodyType;

// Runs a function on the first contact its object hears, then stays quiet.
struct OnFirstContact : Component {
    explicit OnFirstContact(std::function<void(PolygonCollider&)> fn) : Fn_(std::move(fn)) {}
    void OnSolidContact(PolygonCollider& other) override { Run(other); }
    void OnTriggerContact(PolygonCollider& other) override { Run(other); }
    void Run(PolygonCollider& other) {
        if (Done_) return;
        Done_ = true;
        Fn_(other);
    }
    std::function<void(PolygonCollider&)> Fn_;
    bool Done_ = false;
};

struct TriggerCase {
    bool fallerTrigger;
    bool groundTrigger;
};

class SolidOrTrigger : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(SolidOrTrigger, ContactBeginsOnceAndReachesBothObjects) {
    const auto [fallerTrigger, groundTrigger] = GetParam();
    const bool trigger = fallerTrigger || groundTrigger;
    Box("Platform", {0, 0}, {10, 1}, std::nullopt, groundTrigger);
    Box("Faller", {0, 1.2f}, {1, 1}, Type::Dynamic, fallerTrigger);
    Steps(50);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].trigger, trigger);
    EXPECT_EQ(contacts[1].trigger, trigger);
    // Each side hears the other side's collider.
    EXPECT_NE(contacts[0].self, contacts[1].self);
    EXPECT_EQ(contacts[0].other, contacts[1].self);
    EXPECT_EQ(contacts[1].other, contacts[0].self);
    EXPECT_EQ(PhysicsWorld::Instance().PendingContactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SolidOrTrigger,
                         ::testing::Values(TriggerCase{false, false}, TriggerCase{true, false},
                                           TriggerCase{false, true}, TriggerCase{true, true}));

TEST_F(PhysicsTest, SolidContactStopsTheFallTriggerDoesNot) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    auto& solid = Box("Solid", {-2, 1.2f}, {1, 1});
    auto& ghost = Box("Ghost", {2, 1.2f}, {1, 1}, Type::Dynamic, true);
    Steps(50);
    EXPECT_NEAR(solid.Position().y, 1.0f, 0.02f);
    EXPECT_LT(ghost.Position().y, -1.0f);
}

TEST_F(PhysicsTest, ContactsArriveAfterTheStepNotDuringIt) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    Box("Faller", {0, 0.5f}, {1, 1});  // overlapping from the start
    PhysicsWorld::Instance().Step();
    EXPECT_TRUE(contacts.empty());
    EXPECT_EQ(PhysicsWorld::Instance().PendingContactCount(), 1u);
    PhysicsWorld::Instance().DispatchContacts();
    EXPECT_EQ(contacts.size(), 2u);
}

TEST_F(PhysicsTest, DisabledColliderMakesNoContact) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt, true);
    auto& faller = Box("Faller", {0, 0.5f}, {1, 1});
    faller.GetComponent<RigidBody>()->SetGravityScale(0.0f);
    faller.GetComponent<PolygonCollider>()->SetEnabled(false);
    Steps(5);
    EXPECT_TRUE(contacts.empty());
    // Switched on again while overlapping, the contact begins.
    faller.GetComponent<PolygonCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(contacts.size(), 2u);
}

// The character's way: one of several shapes on at a time. A shape switched off leaves the
// broad phase, and comes back with what was set on it meanwhile.
TEST_F(PhysicsTest, SwitchedOffShapesLeaveTheBroadPhaseAndComeBackAsSet) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    auto& runner = Box("Runner", {0, 1.0f}, {1, 1});
    runner.GetComponent<RigidBody>()->SetGravityScale(0.0f);
    auto& jump = runner.AddComponent<PolygonCollider>(PolygonCollider::Box({1, 1}), Vec2{0.0f, 0.6f});
    jump.SetEnabled(false);
    Step();
    b2World& world = PhysicsWorld::Instance().World();
    EXPECT_EQ(world.GetProxyCount(), 2);  // the platform and the one shape switched on
    EXPECT_EQ(jump.Fixture(), nullptr);
    contacts.clear();

    // Moved off the platform while switched off, the shape comes back there: no contact.
    jump.SetOffset({0.0f, 3.0f});
    runner.GetComponent<PolygonCollider>()->SetEnabled(false);
    jump.SetEnabled(true);
    Steps(3);
    EXPECT_EQ(world.GetProxyCount(), 2);
    EXPECT_TRUE(contacts.empty());

    // Back down onto the platform, it touches it from the next step.
    jump.SetOffset({0.0f, -0.4f});
    Step();
    ASSERT_EQ(contacts.size(), 2u);  // the runner's only shape on is the jump shape
    EXPECT_TRUE((contacts[0] == ContactRecord{"Runner", "Platform", false}) ||
                (contacts[1] == ContactRecord{"Runner", "Platform", false}));
}

TEST_F(PhysicsTest, DisabledSolidColliderLetsTheBodyFallThrough) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    auto& faller = Box("Faller", {0, 1.2f}, {1, 1});
    faller.GetComponent<PolygonCollider>()->SetEnabled(false);
    Steps(50);
    EXPECT_TRUE(contacts.empty());
    EXPECT_LT(faller.Position().y, -1.0f);
}

TEST_F(PhysicsTest, PairSwitchedOffBetweenStepAndDispatchIsSkipped) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    auto& faller = Box("Faller", {0, 0.5f}, {1, 1});
    PhysicsWorld::Instance().Step();
    faller.GetComponent<PolygonCollider>()->SetEnabled(false);
    PhysicsWorld::Instance().DispatchContacts();
    EXPECT_TRUE(contacts.empty());

    Box("Other", {4, 0.5f}, {1, 1});
    PhysicsWorld::Instance().Step();
    scene.Find("Other")->SetActive(false);
    PhysicsWorld::Instance().DispatchContacts();
    EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsTest, QueuedContactOfADestroyedColliderIsDropped) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    Box("Faller", {0, 0.5f}, {1, 1});
    PhysicsWorld::Instance().Step();
    EXPECT_EQ(PhysicsWorld::Instance().PendingContactCount(), 1u);
    scene.Clear();
    PhysicsWorld::Instance().DispatchContacts();
    EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsTest, InactiveObjectMakesNoContact) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    auto& faller = Box("Faller", {0, 0.5f}, {1, 1});
    faller.SetActive(false);
    Steps(3);
    EXPECT_TRUE(contacts.empty());
    scene.Find("Platform")->SetActive(false);
    faller.SetActive(true);
    Steps(3);
    EXPECT_TRUE(contacts.empty());
}

// A handler that switches colliders off (as a deadly hit does) keeps them out of the rest of
// the queue: of two contacts that began in the same step, only the first is heard.
TEST_F(PhysicsTest, HandlerThatDisablesCollidersSilencesTheirQueuedContacts) {
    auto& hero = Box("Hero", {0, 0}, {1, 1});
    hero.GetComponent<RigidBody>()->SetGravityScale(0.0f);
    auto& wall = Box("Wall", {0.5f, 0}, {1, 1}, Type::Kinematic);
    auto& sensor = Box("Sensor", {-0.5f, 0}, {1, 1}, Type::Kinematic, true);
    hero.AddComponent<OnFirstContact>([&](PolygonCollider&) {
        wall.GetComponent<PolygonCollider>()->SetEnabled(false);
        sensor.GetComponent<PolygonCollider>()->SetEnabled(false);
    });
    Step();
    std::vector<std::string> heroHeard;
    for (const auto& c : contacts)
        if (c.self == "Hero") heroHeard.push_back(c.other);
    ASSERT_EQ(heroHeard.size(), 1u);
    const std::string silent = heroHeard[0] == "Wall" ? "Sensor" : "Wall";
    for (const auto& c : contacts) EXPECT_NE(c.self, silent);
    EXPECT_EQ(PhysicsWorld::Instance().PendingContactCount(), 0u);
}

TEST_F(PhysicsTest, HandlersMayChangeBodiesAndCollidersFreely) {
    Box("Platform", {0, 0}, {10, 1}, std::nullopt);
    auto& faller = Box("Faller", {0, 1.2f}, {1, 1});
    auto& body = *faller.GetComponent<RigidBody>();
    faller.AddComponent<OnFirstContact>([&](PolygonCollider& other) {
        // Everything a game handler does on a hit: reshape, move, retype, sleep, switch off.
        faller.GetComponent<PolygonCollider>()->SetPoints(PolygonCollider::Box({0.5f, 0.5f}));
        faller.GetComponent<PolygonCollider>()->SetOffset({0.1f, 0.0f});
        other.SetPoints(PolygonCollider::Box({20.0f, 1.0f}));
        faller.SetPosition({0.0f, 5.0f});
        body.SetVelocity({1.0f, 2.0f});
        body.SetGravityScale(0.5f);
        body.Sleep();
        body.SetType(Type::Kinematic);
        faller.AddComponent<PolygonCollider>(PolygonCollider::Box({0.2f, 0.2f}), Vec2{}, true);
        other.Object().SetActive(false);
    });
    Steps(50);
    EXPECT_EQ(faller.Position(), (Vec2{0.0f, 5.0f}));
    EXPECT_FALSE(scene.Find("Platform")->IsActive());
    // One contact, heard once by the faller; the platform hears it only if its turn came before
    // the faller's handler switched it off.
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(contacts.back().self, "Faller") << ::testing::PrintToString(contacts);
    EXPECT_LE(contacts.size(), 2u) << ::testing::PrintToString(contacts);
}

TEST_F(PhysicsTest, ColliderReshapedInAHandlerCollidesWithItsNewShape) {
    auto& ground = Box("Platform", {0, 0}, {2, 1}, std::nullopt);
    auto& probe = Box("Probe", {0, 0.5f}, {1, 1}, Type::Dynamic, true);
    probe.GetComponent<RigidBody>()->SetGravityScale(0.0f);
    probe.AddComponent<OnFirstContact>([&](PolygonCollider&) {
        ground.GetComponent<PolygonCollider>()->SetPoints(PolygonCollider::Box({40.0f, 1.0f}));
    });
    Step();
    ASSERT_EQ(contacts.size(), 2u);
    // A body far along the new, wider ground lands on it.
    auto& far = Box("Far", {15, 1.2f}, {1, 1});
    Steps(50);
    EXPECT_NEAR(far.Position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, ContactWithATeleportedBody) {
    Box("Platform", {0, 0}, {4, 1}, std::nullopt, true);
    auto& item = Box("Item", {20, 20}, {1, 1});
    item.GetComponent<RigidBody>()->SetGravityScale(0.0f);
    Steps(2);
    EXPECT_TRUE(contacts.empty());
    item.SetPosition({0.0f, 0.5f});
    Step();
    EXPECT_EQ(contacts.size(), 2u);
}

// A box whose object has no component that hears contacts.
SceneObject& Unheard(Scene& scene, const std::string& name, Vec2 position, std::optional<Type> type,
                     bool trigger) {
    return scene.Instantiate(
        [&](SceneObject& o) {
            o.SetPosition(position);
            if (type) o.AddComponent<RigidBody>(*type).SetGravityScale(0.0f);
            o.AddComponent<PolygonCollider>(PolygonCollider::Box({1, 1}), Vec2{}, trigger);
        },
        name);
}

struct UnheardCase {
    bool itemTrigger;
    bool groundTrigger;
    bool made;  // whether Box2D has a contact for the pair
};

class UnheardPair : public PhysicsTest, public ::testing::WithParamInterface<UnheardCase> {};

// Nobody would hear a trigger pair here, so it is not made; a solid pair is, since it pushes.
TEST_P(UnheardPair, IsMadeOnlyIfItPushes) {
    const auto [itemTrigger, groundTrigger, made] = GetParam();
    Unheard(scene, "Ground", {0, 0}, std::nullopt, groundTrigger);
    Unheard(scene, "Item", {0, 0.5f}, Type::Dynamic, itemTrigger);
    Steps(2);
    EXPECT_EQ(PhysicsWorld::Instance().World().GetContactCount(), made ? 1 : 0);
    EXPECT_TRUE(contacts.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnheardPair,
                         ::testing::Values(UnheardCase{false, false, true}, UnheardCase{true, false, false},
                                           UnheardCase{false, true, false}, UnheardCase{true, true, false}));

TEST_F(PhysicsTest, ListenerAddedLaterHearsTheTriggerItAlreadyOverlaps) {
    Unheard(scene, "Ground", {0, 0}, std::nullopt, false);
    auto& item = Unheard(scene, "Item", {0, 0.5f}, Type::Dynamic, true);
    Steps(3);
    item.AddComponent<ContactLogger>(&contacts);
    Step();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0], (ContactRecord{"Item", "Ground", true}));
    Steps(3);
    EXPECT_EQ(contacts.size(), 1u);  // it began once
}

// An unheard trigger resting in the ground, made solid, is pushed out of it: the pair left out
// while it was a trigger is made as soon as it can push, although neither shape moved.
TEST_F(PhysicsTest, UnheardTriggerMadeSolidIsPushed) {
    Unheard(scene, "Ground", {0, 0}, std::nullopt, false);
    auto& item = Unheard(scene, "Item", {0, 0.5f}, Type::Dynamic, true);
    Steps(3);
    EXPECT_EQ(item.Position(), (Vec2{0, 0.5f}));
    item.GetComponent<PolygonCollider>()->SetTrigger(false);
    Steps(3);
    EXPECT_EQ(PhysicsWorld::Instance().World().GetContactCount(), 1);
    EXPECT_GT(item.Position().y, 0.5f);
}

}  // namespace
