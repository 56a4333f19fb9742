#include "engine/physics/RigidBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/time/Time.h"

namespace ZEngine {

namespace {
constexpr float DegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

b2BodyType ToBox2D(RigidBody::BodyType type) {
    switch (type) {
        case RigidBody::BodyType::Dynamic:
            return b2_dynamicBody;
        case RigidBody::BodyType::Kinematic:
            return b2_kinematicBody;
        case RigidBody::BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}
}  // namespace

RigidBody::~RigidBody() {
    for (auto* collider : Colliders_) collider->ForgetBody();
    Colliders_.clear();
    if (Body_) PhysicsWorld::Instance().World().DestroyBody(Body_);
    Object().ClearDrawnOffset();
}

b2Body& RigidBody::EnsureBody() {
    if (Body_) {
        HandOverCoastedPose();
        return *Body_;
    }
    const SceneObject& object = Object();
    b2BodyDef def;
    def.type = ToBox2D(Type_);
    def.position.Set(object.Position().x, object.Position().y);
    def.angle = object.Rotation() / DegreesPerRadian;
    def.linearVelocity.Set(Velocity_.x, Velocity_.y);
    def.angularVelocity = AngularVelocity_ / DegreesPerRadian;
    def.linearDamping = LinearDrag_;
    def.angularDamping = AngularDrag_;
    def.gravityScale = GravityScale_;
    def.fixedRotation = FixedRotation_;
    def.awake = Awake_;
    def.enabled = object.IsActive() && Simulated_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    Body_ = PhysicsWorld::Instance().World().CreateBody(&def);
    SyncedAtStep_ = PhysicsWorld::Instance().StepCount();
    RefreshMass();
    if (PendingForce_ != Vec2{} || PendingTorque_ != 0.0f) {
        Body_->ApplyForceToCenter(b2Vec2(PendingForce_.x, PendingForce_.y), true);
        Body_->ApplyTorque(PendingTorque_, true);
        PendingForce_ = {};
        PendingTorque_ = 0.0f;
    }
    return *Body_;
}

void RigidBody::OnCreate() {
    EnsureBody();
    // Colliders created before this component (added to a live object first) move over.
    for (const auto& c : Object().Components())
        if (auto* collider = dynamic_cast<PolygonCollider*>(c.get()); collider && collider->created)
            if (collider->AttachedRigidBody() != this) collider->BindTo(*this);
}

void RigidBody::OnActivated() {
    // Where it was drawn before it was hidden says nothing about where it is now.
    ShownSinceStep_ = true;
    if (Body_ && Simulated_) Body_->SetEnabled(true);
}

void RigidBody::OnDeactivated() {
    if (Body_) Body_->SetEnabled(false);
}

void RigidBody::SetSimulated(bool simulated) {
    if (simulated == Simulated_) return;
    if (simulated) {
        HandOverCoastedPose();
        CatchUpMissedSteps();
    }
    Simulated_ = simulated;
    if (Body_ && Object().IsActive()) Body_->SetEnabled(simulated);
}

void RigidBody::CatchUpMissedSteps() {
    // What SyncToObject would have done at each step missed, for a body that stood still.
    if (Simulated_ || !Body_) return;
    const std::uint64_t steps = PhysicsWorld::Instance().StepCount();
    if (SyncedAtStep_ == steps) return;
    SyncedAtStep_ = steps;
    const b2Vec2 p = Body_->GetPosition();
    StepStart_ = {p.x, p.y};
    StepStartRotation_ = Body_->GetAngle() * DegreesPerRadian;
    ShownSinceStep_ = false;
    MovedSinceStep_ = {};
    TurnedSinceStep_ = 0.0f;
}

void RigidBody::OnTransformSet() {
    if (!Body_) return;
    HandOverCoastedPose();
    CatchUpMissedSteps();
    const SceneObject& object = Object();
    const b2Vec2 was = Body_->GetPosition();
    const Vec2 moved{object.Position().x - was.x, object.Position().y - was.y};
    PlacedBy_ += moved;
    MovedSinceStep_ += moved;
    TurnedSinceStep_ += object.Rotation() - Body_->GetAngle() * DegreesPerRadian;
    Body_->SetTransform(b2Vec2(object.Position().x, object.Position().y),
                        object.Rotation() / DegreesPerRadian);
}

void RigidBody::SyncToObject() {
    // The object still holds the pose from before this step (code's moves reach the body at
    // once): drawing goes from there until the next step.
    StepStart_ = Object().Position();
    StepStartRotation_ = Object().Rotation();
    ShownSinceStep_ = false;
    MovedSinceStep_ = {};
    TurnedSinceStep_ = 0.0f;
    SyncedAtStep_ = PhysicsWorld::Instance().StepCount();
    Object().SetPoseFromPhysics(SimulatedPosition(), SimulatedAngle() * DegreesPerRadian);
}

Vec2 RigidBody::SimulatedPosition() const {
    if (CoastedAhead_) return CoastedPosition_;
    const b2Vec2 p = Body_->GetPosition();
    return {p.x, p.y};
}

float RigidBody::SimulatedAngle() const { return CoastedAhead_ ? CoastedAngle_ : Body_->GetAngle(); }

void RigidBody::HandOverCoastedPose() {
    if (!CoastedAhead_) return;
    CoastedAhead_ = false;
    Body_->SetTransform(b2Vec2(CoastedPosition_.x, CoastedPosition_.y), CoastedAngle_);
}

bool RigidBody::Coasts() const { return !Simulated_ && Type_ == BodyType::Kinematic && Object().IsActive(); }

void RigidBody::Coast() {
    if (!Coasts()) return;
    b2Vec2 v = Body_->GetLinearVelocity();
    float w = Body_->GetAngularVelocity();
    if (v.x != 0.0f || v.y != 0.0f || w != 0.0f) {
        // The integration of b2Island::Solve, operation for operation: a kinematic body's centre
        // is its position, and nothing else acts on it.
        const float h = Time::FixedStep;
        const b2Vec2 translation = h * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
            v *= b2_maxTranslation / translation.Length();
            Body_->SetLinearVelocity(v);
        }
        const float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) {
            w *= b2_maxRotation / b2Abs(rotation);
            Body_->SetAngularVelocity(w);
        }
        b2Vec2 c(SimulatedPosition().x, SimulatedPosition().y);
        float a = SimulatedAngle();
        c += h * v;
        a += h * w;
        CoastedPosition_ = {c.x, c.y};
        CoastedAngle_ = a;
        CoastedAhead_ = true;
    }
    SyncToObject();
}

void RigidBody::UpdateDrawnPose(float fraction, bool interpolate) {
    SceneObject& object = Object();
    if (!interpolate) {
        object.ClearDrawnOffset();
        return;
    }
    const float back = 1.0f - fraction;
    const bool moved = MovedSinceStep_ != Vec2{} || TurnedSinceStep_ != 0.0f;
    if (ShownSinceStep_ || moved) {
        // Drawn where it is now, as far behind as its velocity carries it in the rest of the
        // step, like the bodies around it: nothing of a new place was on show to move on from.
        const float behind = back * Time::FixedStep;
        const b2Vec2 v = Body_->GetLinearVelocity();
        object.SetDrawnOffset({-behind * v.x, -behind * v.y},
                              -behind * Body_->GetAngularVelocity() * DegreesPerRadian);
    }
    // On the way from the pose before the last step to the pose after it, less what code has
    // moved it by since. A body that did not turn gets exactly 0, so its sprite stays unturned.
    const Vec2 stepEnd = object.Position() - MovedSinceStep_;
    const float stepEndRotation = object.Rotation() - TurnedSinceStep_;
    const Vec2 offset = (StepStart_ - stepEnd) * back - MovedSinceStep_;
    const float turn = (StepStartRotation_ - stepEndRotation) * back - TurnedSinceStep_;
    if (ShownSinceStep_) return;
    // Moved while on show: the old place goes on being drawn, as a ghost, until the next step
    // catches drawing up, so that a tile jumping to the front leaves no gap where it was.
    if (moved)
        object.SetDrawnGhost(offset, turn);
    else
        object.SetDrawnOffset(offset, turn);
}

void RigidBody::AttachCollider(PolygonCollider& collider) {
    if (std::find(Colliders_.begin(), Colliders_.end(), &collider) == Colliders_.end())
        Colliders_.push_back(&collider);
}

void RigidBody::DetachCollider(PolygonCollider& collider) { std::erase(Colliders_, &collider); }

void RigidBody::RefreshMass() {
    if (!Body_ || Body_->GetType() != b2_dynamicBody) return;
    // Shapes give the distribution, the component gives the mass. Enabled solid shapes count;
    // a body made only of triggers (or disabled shapes) uses all of them so it can still turn.
    // b2Vec2's constructor leaves its fields unset, so every mass record is zeroed by hand.
    auto zeroed = [] {
        b2MassData m{};
        m.center.SetZero();
        return m;
    };
    b2MassData total = zeroed();
    auto add = [&](const b2MassData& part) {
        total.mass += part.mass;
        total.center += part.mass * part.center;
        total.I += part.I;
    };
    auto accumulate = [&](bool enabledSolidsOnly) {
        for (b2Fixture* f = Body_->GetFixtureList(); f; f = f->GetNext()) {
            const auto* collider = reinterpret_cast<const PolygonCollider*>(f->GetUserData().pointer);
            if (enabledSolidsOnly && (f->IsSensor() || (collider && !collider->FixtureEnabled()))) continue;
            b2MassData part;
            if (collider)
                collider->ComputeMass(part);
            else
                f->GetShape()->ComputeMass(&part, f->GetDensity());
            add(part);
        }
        if (enabledSolidsOnly) return;
        // Disabled shapes have no fixture in Box2D; they count here all the same.
        for (const PolygonCollider* collider : Colliders_) {
            if (collider->Fixture()) continue;
            b2MassData part;
            collider->ComputeMass(part);
            add(part);
        }
    };
    accumulate(true);
    if (total.mass <= 0.0f) {
        total = zeroed();
        accumulate(false);
    }
    b2MassData data = zeroed();
    data.mass = Mass_;
    if (total.mass > 0.0f) {
        data.center = (1.0f / total.mass) * total.center;
        data.I = total.I * (Mass_ / total.mass);  // inertia about the origin scales with the mass
    }
    Body_->SetMassData(&data);
}

void RigidBody::SetType(BodyType type) {
    if (type == Type_) return;
    Type_ = type;
    if (!Body_) return;
    HandOverCoastedPose();
    Body_->SetType(ToBox2D(type));
    RefreshMass();
}

void RigidBody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass))
        throw std::invalid_argument("RigidBody mass must be positive and finite, got " +
                                    std::to_string(mass));
    if (mass == Mass_) return;
    Mass_ = mass;
    RefreshMass();
}

Vec2 RigidBody::Velocity() const {
    if (!Body_) return Velocity_;
    const b2Vec2 v = Body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::SetVelocity(Vec2 velocity) {
    if (!Body_) {
        Velocity_ = velocity;
        return;
    }
    Body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float RigidBody::AngularVelocity() const {
    return Body_ ? Body_->GetAngularVelocity() * DegreesPerRadian : AngularVelocity_;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    if (!Body_) {
        AngularVelocity_ = degreesPerSecond;
        return;
    }
    Body_->SetAngularVelocity(degreesPerSecond / DegreesPerRadian);
}

void RigidBody::SetGravityScale(float scale) {
    GravityScale_ = scale;
    if (Body_) Body_->SetGravityScale(scale);
}

void RigidBody::SetFixedRotation(bool fixed) {
    if (fixed == FixedRotation_) return;
    FixedRotation_ = fixed;
    if (!Body_) return;
    Body_->SetFixedRotation(fixed);  // Box2D recomputes mass data here; put the set mass back
    RefreshMass();
}

void RigidBody::SetLinearDrag(float drag) {
    LinearDrag_ = std::max(0.0f, drag);
    if (Body_) Body_->SetLinearDamping(LinearDrag_);
}

void RigidBody::SetAngularDrag(float drag) {
    AngularDrag_ = std::max(0.0f, drag);
    if (Body_) Body_->SetAngularDamping(AngularDrag_);
}

void RigidBody::AddForce(Vec2 force) {
    if (!Body_) {
        PendingForce_ += force;
        return;
    }
    // Box2D clears forces after every step, so this acts for exactly one step.
    Body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void RigidBody::AddTorque(float torque) {
    if (!Body_) {
        PendingTorque_ += torque;
        return;
    }
    Body_->ApplyTorque(torque, true);
}

void RigidBody::Sleep() {
    if (!Body_) {
        Awake_ = false;
        Velocity_ = {};
        AngularVelocity_ = 0.0f;
        PendingForce_ = {};
        PendingTorque_ = 0.0f;
        return;
    }
    Body_->SetAwake(false);
}

void RigidBody::WakeUp() {
    if (!Body_) {
        Awake_ = true;
        return;
    }
    Body_->SetAwake(true);
}

bool RigidBody::IsAwake() const {
    if (!Body_) return Awake_ && Type_ != BodyType::Static;
    return Body_->IsAwake();
}

}  // namespace ZEngine
