#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"

namespace ZEngine {

// Box2D calls this inside Step, where the world is locked; it only records the pair.
class PhysicsWorld::Listener : public b2ContactListener {
  public:
    explicit Listener(PhysicsWorld& owner) : Owner_(owner) {}
    void BeginContact(b2Contact* contact) override { Owner_.Queue(*contact); }

  private:
    PhysicsWorld& Owner_;
};

// A pair is made only if it can do something: solid shapes push each other, and a trigger's
// contact is only ever delivered. A trigger pair whose objects have no component that hears
// contacts (a thrown item passing a wall or the ground) would be tested for overlap at every
// step for nobody. Leaving such pairs out changes no body: triggers never take part in the
// solver, its islands or its continuous collision, and the pairs that are made keep their order.
class PhysicsWorld::Filter : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        if (!a->IsSensor() && !b->IsSensor()) return true;
        return Heard(a) || Heard(b);
    }

  private:
    static bool Heard(b2Fixture* fixture) {
        const auto* collider = reinterpret_cast<const PolygonCollider*>(fixture->GetUserData().pointer);
        return !collider || collider->Object().HearsContacts();
    }
};

namespace {
constexpr std::size_t InitialQueueCapacity = 256;
}

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld()
    : World_(std::make_unique<b2World>(b2Vec2(DefaultGravity.x, DefaultGravity.y))),
      Listener_(std::make_unique<Listener>(*this)),
      Filter_(std::make_unique<Filter>()) {
    World_->SetContactListener(Listener_.get());
    World_->SetContactFilter(Filter_.get());
    Pending_.reserve(InitialQueueCapacity);
    Colliders_.reserve(InitialQueueCapacity);
}

PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::Gravity() const {
    const b2Vec2 g = World_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) { World_->SetGravity(b2Vec2(gravity.x, gravity.y)); }

int PhysicsWorld::BodyCount() const { return World_->GetBodyCount(); }

void PhysicsWorld::Reset() {
    if (World_->GetBodyCount() > 0)
        throw std::logic_error("PhysicsWorld::Reset: " + std::to_string(World_->GetBodyCount()) +
                               " bodies still exist");
    World_ = std::make_unique<b2World>(b2Vec2(DefaultGravity.x, DefaultGravity.y));
    World_->SetContactListener(Listener_.get());
    World_->SetContactFilter(Filter_.get());
    Pending_.clear();
    Colliders_.clear();
    OwnBodies_.clear();
    Dispatching_ = false;
}

void PhysicsWorld::RegisterCollider(PolygonCollider& collider) { Colliders_.push_back(&collider); }

void PhysicsWorld::RegisterOwnBody(PolygonCollider& collider) { OwnBodies_.push_back(&collider); }

void PhysicsWorld::UnregisterOwnBody(PolygonCollider& collider) { std::erase(OwnBodies_, &collider); }

void PhysicsWorld::UnregisterCollider(PolygonCollider& collider) {
    std::erase(Colliders_, &collider);
    std::erase(OwnBodies_, &collider);
    for (auto& p : Pending_) {
        if (p.a == &collider) p.a = nullptr;
        if (p.b == &collider) p.b = nullptr;
    }
}

void PhysicsWorld::Step() {
    if (Dispatching_ || World_->IsLocked())
        throw std::logic_error("PhysicsWorld::Step called from inside a step or a contact handler");
    // The enabled flag of a collider is a plain component flag; it reaches Box2D here, so a
    // collider switched off at any time since the last step takes part in no new contact.
    for (auto* collider : Colliders_) collider->SyncEnabled();
    // Likewise a shape whose object has begun to hear contacts is paired again.
    if (HearingSeen_ != SceneObject::HearingChanges()) {
        HearingSeen_ = SceneObject::HearingChanges();
        for (auto* collider : Colliders_) collider->SyncHearing();
    }
    // Box2D 2.4 pairs re-filtered or re-enabled shapes only at the end of its next step, a step
    // late; pairing them here lets their contacts begin in this step. Cheap when nothing moved.
    const_cast<b2ContactManager&>(World_->GetContactManager()).FindNewContacts();
    World_->Step(Time::FixedStep, VelocityIterations, PositionIterations);
    ++StepCount_;
    for (b2Body* body = World_->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody) continue;
        auto* rigidBody = reinterpret_cast<RigidBody*>(body->GetUserData().pointer);
        if (!rigidBody) continue;
        if (body->IsEnabled())
            rigidBody->SyncToObject();
        else if (body->GetType() == b2_kinematicBody)
            rigidBody->Coast();
    }
    // Shapes on children of simulated bodies were carried along with their objects. Only a
    // collider's own body can lag behind, so only those are looked at (in the order made, as
    // moving a body queues its shapes for pairing).
    for (auto* collider : OwnBodies_) collider->FollowObject();
}

void PhysicsWorld::UpdateDrawnPoses(float fraction, bool interpolate) {
    for (b2Body* body = World_->GetBodyList(); body; body = body->GetNext()) {
        auto* rigidBody = reinterpret_cast<RigidBody*>(body->GetUserData().pointer);
        if (!rigidBody) continue;
        if (body->GetType() != b2_staticBody && (body->IsEnabled() || rigidBody->Coasts()))
            rigidBody->UpdateDrawnPose(fraction, interpolate);
        else
            rigidBody->Object().ClearDrawnOffset();
    }
}

void PhysicsWorld::Queue(b2Contact& contact) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    auto* a = reinterpret_cast<PolygonCollider*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<PolygonCollider*>(fb->GetUserData().pointer);
    if (!a || !b) return;
    Pending_.push_back({a, b, fa->IsSensor() || fb->IsSensor()});
}

bool PhysicsWorld::CanReceive(const PolygonCollider* collider) {
    return collider && collider->Enabled() && collider->Object().IsActive();
}

void PhysicsWorld::Deliver(PolygonCollider& self, PolygonCollider& other, bool trigger) {
    const auto& components = self.Object().Components();
    // Index loop with a fixed count: a handler may add components (they hear later contacts).
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.created) continue;
        if (trigger)
            c.OnTriggerContact(other);
        else
            c.OnSolidContact(other);
    }
}

void PhysicsWorld::DispatchContacts() {
    if (Dispatching_) return;
    struct Done {
        PhysicsWorld& w;
        ~Done() {
            w.Pending_.clear();
            w.Dispatching_ = false;
        }
    } done{*this};
    Dispatching_ = true;
    // Index loop: entries are nulled (never removed) when a handler's change destroys a collider.
    for (std::size_t i = 0; i < Pending_.size(); ++i) {
        if (!CanReceive(Pending_[i].a) || !CanReceive(Pending_[i].b)) continue;
        Deliver(*Pending_[i].a, *Pending_[i].b, Pending_[i].trigger);
        // The first side's handlers may have switched the pair off.
        if (!CanReceive(Pending_[i].a) || !CanReceive(Pending_[i].b)) continue;
        Deliver(*Pending_[i].b, *Pending_[i].a, Pending_[i].trigger);
    }
}

}  // namespace ZEngine

// Box2D times the parts of every step for its profile, which nothing here reads; on Linux each
// reading is a system clock call, about a sixth of a headless check's time. The page's Box2D
// has no clock at all, so the desktop's is stopped the same way. These definitions take the
// place of the library's own (the executable's symbols come first).
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif
