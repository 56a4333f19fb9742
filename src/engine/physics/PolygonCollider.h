// PolygonCollider: a convex polygon shape of its scene object for Box2D. Points are in the
// object's local units (the object's scale does not apply), shifted by the local offset and
// turned with the object. The shape joins the RigidBody of the same object; an object without
// one gets a static body of its own, which follows the object when code moves it and, after
// every step, when a simulated parent carried it along. A trigger
// collider senses overlaps (trigger contacts) without pushing; a solid one collides.
// A disabled collider (Component::SetEnabled(false)) takes part in no contact: the flag is
// applied to Box2D at the start of every step (a disabled shape has no fixture there, so it
// costs the broad phase nothing), and a contact queued before it was switched off is not
// delivered. Non-convex point lists are replaced by their convex hull. Shapes touch where
// their points are: a body set down on the ground rests at the height it was put, or up to
// 0.005 below (the solver's slop), never above; tests of "back on the ground" may rely on it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

class b2Body;
class b2Fixture;
class b2PolygonShape;
struct b2MassData;

namespace ZEngine {

class RigidBody;

class PolygonCollider : public Component {
  public:
    static constexpr int MaxPoints = 8;

    // A 1 × 1 box around the object's origin.
    PolygonCollider();
    // Throws std::invalid_argument for points that make no polygon (see SetPoints).
    explicit PolygonCollider(std::vector<Vec2> points, Vec2 offset = {}, bool trigger = false);
    ~PolygonCollider() override;

    // The corners of an axis-aligned box of this size centred on the origin.
    static std::vector<Vec2> Box(Vec2 size);

    const std::vector<Vec2>& Points() const { return Points_; }
    // Replaces the shape (at run time too). Needs 3 to 8 points whose convex hull has an area;
    // anything else throws std::invalid_argument and leaves the shape unchanged.
    void SetPoints(std::vector<Vec2> points);

    Vec2 Offset() const { return Offset_; }
    // Shifts the shape in the object's local frame.
    void SetOffset(Vec2 offset);

    bool IsTrigger() const { return Trigger_; }
    void SetTrigger(bool trigger);

    float Density() const { return Density_; }
    // Negative values throw std::invalid_argument.
    void SetDensity(float density);
    float Friction() const { return Friction_; }
    void SetFriction(float friction);
    float Restitution() const { return Restitution_; }
    void SetRestitution(float restitution);

    // The world box around the shape at the object's current pose (exact, also right after a
    // teleport and before any step).
    Rect Bounds() const;
    // The rigid body this shape belongs to, or nullptr for a collider with its own static body.
    RigidBody* AttachedRigidBody() const { return RigidBody_; }

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnTransformSet() override;

    // Engine internals.
    // The Box2D fixture: nullptr while the collider is disabled, or before it has a body.
    b2Fixture* Fixture() const { return Fixture_; }
    // Whether the shape currently takes part in contacts (has its fixture).
    bool FixtureEnabled() const { return FixtureEnabled_; }
    // Applies the enabled flag to Box2D (makes or removes the fixture); returns whether it
    // changed. Inline: the world asks every collider each step, and almost none has changed.
    bool SyncEnabled() { return Body_ && Enabled() != FixtureEnabled_ && ApplyEnabled(); }
    // Moves its own static body to the object's pose if the object was carried along (a child
    // of a simulated body) without code setting its position. Inline for the same reason.
    void FollowObject() {
        if (OwnBody_) FollowWithOwnBody();
    }
    // Pairs the shape again once its object has begun to hear contacts: trigger pairs that
    // nobody heard were never made.
    void SyncHearing();
    // Moves the fixture onto rigidBody's body (its own static body goes away).
    void BindTo(RigidBody& rigidBody);
    // Called by the rigid body being destroyed: its fixtures go with it.
    void ForgetBody();
    // Mass, centre and inertia of the shape as given (Box2D's fixture is pulled in by its skin).
    void ComputeMass(b2MassData& data) const;

  private:
    b2PolygonShape OutlineShape() const;
    void CreateFixture();
    void DestroyFixture();
    void RebuildFixture();
    static void Validate(const std::vector<Vec2>& points);
    bool ApplyEnabled();
    void FollowWithOwnBody();

    std::vector<Vec2> Points_;
    Vec2 Offset_;
    float Density_ = 1.0f;
    float Friction_ = 0.4f;
    float Restitution_ = 0.0f;
    bool Trigger_ = false;
    bool FixtureEnabled_ = true;  // the flag as last applied to Box2D: the fixture exists
    bool Heard_ = false;          // the object heard contacts when the fixture was last paired
    RigidBody* RigidBody_ = nullptr;
    b2Body* OwnBody_ = nullptr;  // static body made for a collider without a rigid body
    b2Body* Body_ = nullptr;     // the body the fixture lives on
    b2Fixture* Fixture_ = nullptr;
    bool Registered_ = false;
};

}  // namespace ZEngine
