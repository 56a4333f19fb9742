// PhysicsWorld: the one Box2D world of the process, stepped at the fixed physics step by the
// game loop. A step moves every body, writes the simulated poses back into their scene objects
// and queues the contacts that began; DispatchContacts then calls OnSolidContact or
// OnTriggerContact on every component of both objects (disabled components too: the flag stops
// per-frame calls, not contacts). Because delivery happens after the step,
// handlers may move, wake, disable or reshape bodies and colliders freely. A queued pair is
// skipped when one of its colliders was disabled or destroyed, or its object deactivated, before
// the pair's turn came. Two shapes of which one is a trigger meet only if a component of either
// object hears contacts (one added later hears from the next step the triggers it overlaps).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vec2.h"

class b2World;
class b2Contact;

namespace ZEngine {

class PolygonCollider;

class PhysicsWorld {
  public:
    static constexpr Vec2 DefaultGravity{0.0f, -9.81f};
    static constexpr int VelocityIterations = 8;
    static constexpr int PositionIterations = 3;

    // The process's world (made on first use, never freed: bodies may outlive any other static).
    static PhysicsWorld& Instance();

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 Gravity() const;
    // Changes gravity for every body from the next step on.
    void SetGravity(Vec2 gravity);

    // One world step of Time::FixedStep, then every moving body's pose goes to its scene object.
    // Never call it from a contact handler (throws std::logic_error).
    void Step();
    // Puts every moving body's drawn pose `fraction` of a step (0 to 1) on the way from its pose
    // before the last step to its pose after it (RigidBody); with interpolate off,
    // or for static and disabled bodies, the drawn pose is the simulated one. Drawing only: no
    // body, object position or rule changes.
    void UpdateDrawnPoses(float fraction, bool interpolate = true);
    // Delivers the contacts that began during the last Step, in the order they began; the
    // queue is empty afterwards, also when a handler throws.
    void DispatchContacts();
    // Contacts waiting for DispatchContacts.
    std::size_t PendingContactCount() const { return Pending_.size(); }
    // Bodies in the world (one per rigid body, one per collider without a rigid body).
    int BodyCount() const;
    // Steps taken since the process began (Reset does not restart it).
    std::uint64_t StepCount() const { return StepCount_; }

    // A fresh world with default gravity and no queued contacts (tests). Throws
    // std::logic_error while bodies still exist: their components would point into the old world.
    void Reset();

    // Engine internals for RigidBody and PolygonCollider.
    b2World& World() { return *World_; }
    void RegisterCollider(PolygonCollider& collider);
    // Removes the collider from the registry and from every queued contact.
    void UnregisterCollider(PolygonCollider& collider);
    // A registered collider with a static body of its own, which follows its object after each
    // step, and no longer (it joined a rigid body).
    void RegisterOwnBody(PolygonCollider& collider);
    void UnregisterOwnBody(PolygonCollider& collider);

  private:
    class Listener;
    class Filter;
    struct PendingContact {
        PolygonCollider* a;  // nullptr once destroyed
        PolygonCollider* b;
        bool trigger;  // either fixture is a sensor
    };

    PhysicsWorld();
    ~PhysicsWorld();
    void Queue(b2Contact& contact);
    static bool CanReceive(const PolygonCollider* collider);
    static void Deliver(PolygonCollider& self, PolygonCollider& other, bool trigger);

    std::unique_ptr<b2World> World_;
    std::unique_ptr<Listener> Listener_;
    std::unique_ptr<Filter> Filter_;
    std::vector<PendingContact> Pending_;      // capacity kept between steps: no allocation per step
    std::vector<PolygonCollider*> Colliders_;  // every created collider, for the enabled-flag sync
    std::vector<PolygonCollider*> OwnBodies_;  // those with a body of their own, in the same order
    bool Dispatching_ = false;
    std::uint64_t StepCount_ = 0;
    std::uint64_t HearingSeen_ = 0;  // SceneObject::HearingChanges() when shapes were last paired again
};

}  // namespace ZEngine
