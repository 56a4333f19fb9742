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
    for (auto* collider : colliders_) collider->ForgetBody();
    colliders_.clear();
    if (body_) PhysicsWorld::Instance().World().DestroyBody(body_);
    Object().ClearDrawnOffset();
}

b2Body& RigidBody::EnsureBody() {
    if (body_) return *body_;
    const SceneObject& object = Object();
    b2BodyDef def;
    def.type = ToBox2D(type_);
    def.position.Set(object.Position().x, object.Position().y);
    def.angle = object.Rotation() / DegreesPerRadian;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ / DegreesPerRadian;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = fixedRotation_;
    def.awake = awake_;
    def.enabled = object.IsActive();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body_ = PhysicsWorld::Instance().World().CreateBody(&def);
    RefreshMass();
    if (pendingForce_ != Vec2{} || pendingTorque_ != 0.0f) {
        body_->ApplyForceToCenter(b2Vec2(pendingForce_.x, pendingForce_.y), true);
        body_->ApplyTorque(pendingTorque_, true);
        pendingForce_ = {};
        pendingTorque_ = 0.0f;
    }
    return *body_;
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
    shownSinceStep_ = true;
    if (body_) body_->SetEnabled(true);
}

void RigidBody::OnDeactivated() {
    if (body_) body_->SetEnabled(false);
}

void RigidBody::OnTransformSet() {
    if (!body_) return;
    const SceneObject& object = Object();
    const b2Vec2 was = body_->GetPosition();
    const Vec2 moved{object.Position().x - was.x, object.Position().y - was.y};
    placedBy_ += moved;
    movedSinceStep_ += moved;
    turnedSinceStep_ += object.Rotation() - body_->GetAngle() * DegreesPerRadian;
    body_->SetTransform(b2Vec2(object.Position().x, object.Position().y),
                        object.Rotation() / DegreesPerRadian);
}

void RigidBody::SyncToObject() {
    // The object still holds the pose from before this step (code's moves reach the body at
    // once): drawing goes from there until the next step.
    stepStart_ = Object().Position();
    stepStartRotation_ = Object().Rotation();
    shownSinceStep_ = false;
    movedSinceStep_ = {};
    turnedSinceStep_ = 0.0f;
    const b2Vec2 p = body_->GetPosition();
    Object().SetPoseFromPhysics({p.x, p.y}, body_->GetAngle() * DegreesPerRadian);
}

void RigidBody::UpdateDrawnPose(float fraction, bool interpolate) {
    SceneObject& object = Object();
    if (!interpolate) {
        object.ClearDrawnOffset();
        return;
    }
    const float back = 1.0f - fraction;
    const bool moved = movedSinceStep_ != Vec2{} || turnedSinceStep_ != 0.0f;
    if (shownSinceStep_ || moved) {
        // Drawn where it is now, as far behind as its velocity carries it in the rest of the
        // step, like the bodies around it: nothing of a new place was on show to move on from.
        const float behind = back * Time::FixedStep;
        const b2Vec2 v = body_->GetLinearVelocity();
        object.SetDrawnOffset({-behind * v.x, -behind * v.y}, -behind * body_->GetAngularVelocity() * DegreesPerRadian);
    }
    // On the way from the pose before the last step to the pose after it, less what code has
    // moved it by since. A body that did not turn gets exactly 0, so its sprite stays unturned.
    const Vec2 stepEnd = object.Position() - movedSinceStep_;
    const float stepEndRotation = object.Rotation() - turnedSinceStep_;
    const Vec2 offset = (stepStart_ - stepEnd) * back - movedSinceStep_;
    const float turn = (stepStartRotation_ - stepEndRotation) * back - turnedSinceStep_;
    if (shownSinceStep_) return;
    // Moved while on show: the old place goes on being drawn, as a ghost, until the next step
    // catches drawing up, so that a tile jumping to the front leaves no gap where it was.
    if (moved)
        object.SetDrawnGhost(offset, turn);
    else
        object.SetDrawnOffset(offset, turn);
}

void RigidBody::AttachCollider(PolygonCollider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
        colliders_.push_back(&collider);
}

void RigidBody::DetachCollider(PolygonCollider& collider) { std::erase(colliders_, &collider); }

void RigidBody::RefreshMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Shapes give the distribution, the component gives the mass. Enabled solid shapes count;
    // a body made only of triggers (or disabled shapes) uses all of them so it can still turn.
    // b2Vec2's constructor leaves its fields unset, so every mass record is zeroed by hand.
    auto zeroed = [] {
        b2MassData m{};
        m.center.SetZero();
        return m;
    };
    b2MassData total = zeroed();
    auto accumulate = [&](bool enabledSolidsOnly) {
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
            const auto* collider = reinterpret_cast<const PolygonCollider*>(f->GetUserData().pointer);
            if (enabledSolidsOnly && (f->IsSensor() || (collider && !collider->FixtureEnabled()))) continue;
            b2MassData part;
            if (collider)
                collider->ComputeMass(part);
            else
                f->GetShape()->ComputeMass(&part, f->GetDensity());
            total.mass += part.mass;
            total.center += part.mass * part.center;
            total.I += part.I;
        }
    };
    accumulate(true);
    if (total.mass <= 0.0f) {
        total = zeroed();
        accumulate(false);
    }
    b2MassData data = zeroed();
    data.mass = mass_;
    if (total.mass > 0.0f) {
        data.center = (1.0f / total.mass) * total.center;
        data.I = total.I * (mass_ / total.mass);  // inertia about the origin scales with the mass
    }
    body_->SetMassData(&data);
}

void RigidBody::SetType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    body_->SetType(ToBox2D(type));
    RefreshMass();
}

void RigidBody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass))
        throw std::invalid_argument("RigidBody mass must be positive and finite, got " +
                                    std::to_string(mass));
    if (mass == mass_) return;
    mass_ = mass;
    RefreshMass();
}

Vec2 RigidBody::Velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::SetVelocity(Vec2 velocity) {
    if (!body_) {
        velocity_ = velocity;
        return;
    }
    body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float RigidBody::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * DegreesPerRadian : angularVelocity_;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    if (!body_) {
        angularVelocity_ = degreesPerSecond;
        return;
    }
    body_->SetAngularVelocity(degreesPerSecond / DegreesPerRadian);
}

void RigidBody::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void RigidBody::SetFixedRotation(bool fixed) {
    if (fixed == fixedRotation_) return;
    fixedRotation_ = fixed;
    if (!body_) return;
    body_->SetFixedRotation(fixed);  // Box2D recomputes mass data here; put the set mass back
    RefreshMass();
}

void RigidBody::SetLinearDrag(float drag) {
    linearDrag_ = std::max(0.0f, drag);
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void RigidBody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void RigidBody::AddForce(Vec2 force) {
    if (!body_) {
        pendingForce_ += force;
        return;
    }
    // Box2D clears forces after every step, so this acts for exactly one step.
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void RigidBody::AddTorque(float torque) {
    if (!body_) {
        pendingTorque_ += torque;
        return;
    }
    body_->ApplyTorque(torque, true);
}

void RigidBody::Sleep() {
    if (!body_) {
        awake_ = false;
        velocity_ = {};
        angularVelocity_ = 0.0f;
        pendingForce_ = {};
        pendingTorque_ = 0.0f;
        return;
    }
    body_->SetAwake(false);
}

void RigidBody::WakeUp() {
    if (!body_) {
        awake_ = true;
        return;
    }
    body_->SetAwake(true);
}

bool RigidBody::IsAwake() const {
    if (!body_) return awake_ && type_ != BodyType::Static;
    return body_->IsAwake();
}

}  // namespace ZEngine
