// RigidBody: puts its scene object under Box2D. The body is made in OnCreate at the object's
// position and rotation, is enabled only while the object is active in the hierarchy, follows
// the object when code sets its position or rotation (a teleport: velocity is kept), and is
// destroyed with the component. After each step the physics world writes the body's pose back
// into the object. The polygon colliders on the same object are its shapes; the mass is set
// here (default 1), the colliders only give its distribution (rotational inertia and centre).
// Angles and angular velocities are in degrees, as everywhere in the scene. Contacts need a
// dynamic body on at least one side: kinematic and static bodies never touch each other.
// A body resting untouched for half a second falls asleep (velocity exactly 0) until disturbed.
// Settings made before OnCreate are kept and applied when the body is made.
// A body taken out of simulation (SetSimulated(false)) stays with its object but leaves the
// physics world as a hidden object's body does: no shapes in the broad phase, no contacts, until
// it is put back. A kinematic one coasts meanwhile: each step it moves on at its velocity by the
// world's own arithmetic, so it comes back exactly where the world would have moved it; any other
// stands still.
// Drawing puts a moving body between its last two physics poses, as far as the frame's time
// has run into the next step, so it moves as smoothly as the display refreshes; drawing is
// thereby a step behind physics. A body made, shown or moved by code (a tile to the front, a
// pooled object reused) since the last step is drawn at its new pose at once, never on the way
// (less the way its velocity takes it in the rest of the step, in step with the rest); one moved
// while on show is also drawn on at its old place until the next step, so that what it covered
// there stays covered while drawing is a step behind.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

class b2Body;

namespace ZEngine {

class PolygonCollider;

class RigidBody : public Component {
  public:
    enum class BodyType { Dynamic, Kinematic, Static };

    RigidBody() = default;
    explicit RigidBody(BodyType type) : Type_(type) {}
    ~RigidBody() override;

    BodyType Type() const { return Type_; }
    // Dynamic bodies fall and are pushed; kinematic ones move only by their velocity; static never.
    void SetType(BodyType type);

    float Mass() const { return Mass_; }
    // Mass of a dynamic body; values <= 0 or not finite throw std::invalid_argument.
    void SetMass(float mass);

    // Linear velocity in world units per second (zero for a static body).
    Vec2 Velocity() const;
    // Sets the linear velocity; a non-zero value wakes the body.
    void SetVelocity(Vec2 velocity);
    // Angular velocity in degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float GravityScale() const { return GravityScale_; }
    // Multiplier of the world's gravity for this body (0: no gravity). Does not wake the body.
    void SetGravityScale(float scale);

    bool FixedRotation() const { return FixedRotation_; }
    // A body with fixed rotation never turns through physics (code may still set the rotation).
    void SetFixedRotation(bool fixed);

    float LinearDrag() const { return LinearDrag_; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return AngularDrag_; }
    void SetAngularDrag(float drag);

    // Applies force as a force over the next physics step only: Δv = force·Δt/mass. Wakes the
    // body; does nothing on kinematic and static bodies.
    void AddForce(Vec2 force);
    // Applies torque over the next physics step only: Δω = torque·Δt/inertia. Wakes the body.
    // A body without shapes has no inertia and does not turn.
    void AddTorque(float torque);

    // Puts the body to sleep: it stops, loses pending forces and stays put until woken (by
    // WakeUp, a force, a non-zero velocity or a hit from an awake body).
    void Sleep();
    void WakeUp();
    // Whether the body is simulated; static bodies are never awake.
    bool IsAwake() const;

    bool IsSimulated() const { return Simulated_; }
    // Out of the physics world (false) or back in it (true) while the object stays active: the
    // way to park a pooled object so that it costs a step nothing. Velocity, settings, sleep and
    // pending forces are kept; code may move it meanwhile. Unchanged value: nothing.
    void SetSimulated(bool simulated);

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnTransformSet() override;

    // Engine internals.
    // Makes the body now if it does not exist yet (a collider created first needs it).
    b2Body& EnsureBody();
    b2Body* Body() const { return Body_; }
    void AttachCollider(PolygonCollider& collider);
    void DetachCollider(PolygonCollider& collider);
    // Recomputes mass data after shapes changed (Box2D's own would replace the set mass).
    void RefreshMass();
    // Copies the simulated pose into the scene object, remembering the one before the step.
    void SyncToObject();
    // Out of simulation, kinematic and shown: moved by the physics world's steps all the same.
    bool Coasts() const;
    // One step of a coasting body: as an untouched kinematic body moves in a world step (its
    // speed limits included), then the pose goes to the object as after a world step. Nothing
    // for a body that does not coast.
    void Coast();
    // Tells the object how far from its simulated pose it is drawn, `fraction` of a step
    // (0 to 1) after the last step; with interpolate off, not at all.
    void UpdateDrawnPose(float fraction, bool interpolate);
    // The body's last move by code replaces where it was: until the next step it is drawn where
    // it is now only, with no trace at its old place (a move that corrects, not one that jumps on).
    void ForgetDrawnPath() { ShownSinceStep_ = true; }
    // Everything code has moved the body by since it was made: the rest of the way it was drawn
    // moving is physics' motion.
    Vec2 PlacedBy() const { return PlacedBy_; }

  private:
    // A body out of the world misses the steps' write-backs; before its drawing state is used
    // again it is brought to where those steps would have left it.
    void CatchUpMissedSteps();
    // A coasting body's pose is kept here, step by step, and handed to Box2D only when the body
    // is next used there: setting a Box2D transform every step costs more than the coasting.
    void HandOverCoastedPose();
    Vec2 SimulatedPosition() const;
    float SimulatedAngle() const;  // radians

    b2Body* Body_ = nullptr;
    std::vector<PolygonCollider*> Colliders_;  // colliders whose fixtures live on this body
    BodyType Type_ = BodyType::Dynamic;
    float Mass_ = 1.0f;
    float GravityScale_ = 1.0f;
    float LinearDrag_ = 0.0f;
    float AngularDrag_ = 0.0f;
    bool FixedRotation_ = false;
    bool Simulated_ = true;
    // Held until the body exists.
    Vec2 Velocity_;
    float AngularVelocity_ = 0.0f;  // degrees per second
    Vec2 PendingForce_;
    float PendingTorque_ = 0.0f;
    bool Awake_ = true;
    // The pose before the last world step, and what has happened to it since.
    Vec2 StepStart_;
    float StepStartRotation_ = 0.0f;  // degrees
    bool ShownSinceStep_ = true;      // made or shown: that pose is no start for drawing
    Vec2 MovedSinceStep_;             // by code
    float TurnedSinceStep_ = 0.0f;    // by code, degrees
    Vec2 PlacedBy_;                   // by code, since the body was made
    std::uint64_t SyncedAtStep_ = 0;  // the world's step count when the pose was last written back
    bool CoastedAhead_ = false;       // the body lags behind CoastedPosition_ and CoastedAngle_
    Vec2 CoastedPosition_;
    float CoastedAngle_ = 0.0f;  // radians
};

}  // namespace ZEngine
