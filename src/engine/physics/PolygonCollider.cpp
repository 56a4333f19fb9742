/*
 * Turns a checked list of points into a Box2D fixture and keeps that fixture in step with the
 * component's settings. OnCreate picks the body, either the object's rigid body or a static one
 * made here, and CreateFixture hangs the shape on it. Setters store their value first and touch
 * Box2D only if a fixture exists, so values set before creation or while disabled are used when
 * the next fixture is made. Changes to the fixture or its density also make the rigid body refresh
 * its mass.
 */
#include "engine/physics/PolygonCollider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace ZEngine {

namespace {
constexpr float RadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
// All colliders share this category and a mask of every bit, so Box2D's own filter test passes for
// them and PhysicsWorld::Filter decides which pairs are made.
constexpr std::uint16_t EnabledCategory = 0x0001;
constexpr std::uint16_t EnabledMask = 0xFFFF;

// Twice the signed area of triangle o, a, b: positive for a left turn, 0 for points in line.
// (0,0), (1,0), (1,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Area of the convex hull after dropping points Box2D would weld together.
float HullArea(const std::vector<Vec2>& points) {
    constexpr float weld = 0.5f * b2_linearSlop;
    std::vector<Vec2> kept;
    for (Vec2 p : points) {
        const bool close =
            std::any_of(kept.begin(), kept.end(), [&](Vec2 q) { return (p - q).Length() < weld; });
        if (!close) kept.push_back(p);
    }
    if (kept.size() < 3) return 0.0f;
    // Sorted by x, then y, the points can be walked once in each direction to build the hull's
    // lower and upper chains.
    std::sort(kept.begin(), kept.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(2 * kept.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], kept[i]) <= 0.0f) --k;
        hull[k++] = kept[i];
    }
    // The walk back builds the upper chain. t keeps the popping from eating into the finished
    // lower chain.
    for (std::size_t i = kept.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], kept[i - 1]) <= 0.0f) --k;
        hull[k++] = kept[i - 1];
    }
    // The walk ends on the point it began with, so that duplicate is cut off. Points all in line
    // leave two here and count as no area.
    hull.resize(k - 1);
    if (hull.size() < 3) return 0.0f;
    float area = 0.0f;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const Vec2 a = hull[i];
        const Vec2 b = hull[(i + 1) % hull.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return 0.5f * std::abs(area);
}
// Box2D rounds every polygon with a skin of b2_polygonRadius, so shapes would touch (and bodies
// rest) that far outside their points. The core is pulled in by the skin instead: the shape
// then collides where its points are, and a body placed on the ground rests at (a hair below)
// the height it was put at. Polygons too thin or too sharp for that keep their points.
void ShrinkBySkin(b2PolygonShape& shape) {
    const float r = shape.m_radius;
    const int n = shape.m_count;
    b2Vec2 inner[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        // Vertex i joins edge i-1 (normal a) and edge i (normal b); move both lines in by r.
        const b2Vec2 a = shape.m_normals[(i + n - 1) % n];
        const b2Vec2 b = shape.m_normals[i];
        const b2Vec2 v = shape.m_vertices[i];
        // A determinant near 0 means the two edges are almost parallel and their crossing point is
        // unreliable, so the shape stays as it was.
        const float det = a.x * b.y - a.y * b.x;
        if (std::abs(det) < 1e-6f) return;
        // Each moved edge is the line normal · x = c, and the new corner is where the two cross.
        // For a 1 × 1 box with r = 0.01, the corner (0.5, -0.5) has ca = cb = 0.49 and becomes
        // (0.49, -0.49).
        const float ca = b2Dot(a, v) - r;
        const float cb = b2Dot(b, v) - r;
        inner[i].Set((ca * b.y - cb * a.y) / det, (a.x * cb - b.x * ca) / det);
    }
    // Every pulled-in corner must lie inside every pulled-in edge, with room to spare.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (b2Dot(shape.m_normals[j], inner[i] - shape.m_vertices[j]) > -r + 1e-5f) {
                // A corner lies on its own two moved edges, so only rounding can bring those here;
                // being too near any other edge means the polygon is too thin.
                if (j == i || j == (i + n - 1) % n) continue;
                return;
            }
    // Corners must stay well apart, or Box2D would weld them and lose the polygon.
    for (int i = 0; i < n; ++i)
        if (b2Distance(inner[i], inner[(i + 1) % n]) < b2_linearSlop) return;
    b2PolygonShape core;
    core.Set(inner, n);
    // Set builds a hull of its own and may drop corners; a core that lost one would no longer
    // match the outline.
    if (core.m_count != n) return;
    shape = core;
}

}  // namespace

PolygonCollider::PolygonCollider() : Points_(Box({1.0f, 1.0f})) {}

PolygonCollider::PolygonCollider(std::vector<Vec2> points, Vec2 offset, bool trigger)
    : Offset_(offset), Trigger_(trigger) {
    Validate(points);
    Points_ = std::move(points);
}

// The registry goes first, which also clears this collider from queued contacts. The fixture must
// go before OwnBody_, because DestroyFixture asks the fixture for its body.
PolygonCollider::~PolygonCollider() {
    if (Registered_) PhysicsWorld::Instance().UnregisterCollider(*this);
    DestroyFixture();
    if (RigidBody_) RigidBody_->DetachCollider(*this);
    if (OwnBody_) PhysicsWorld::Instance().World().DestroyBody(OwnBody_);
}

std::vector<Vec2> PolygonCollider::Box(Vec2 size) {
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    return {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
}

void PolygonCollider::Validate(const std::vector<Vec2>& points) {
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(MaxPoints))
        throw std::invalid_argument("PolygonCollider needs 3 to " + std::to_string(MaxPoints) +
                                    " points, got " + std::to_string(points.size()));
    // Checked before HullArea, whose sort needs coordinates that can be ordered, which NaN cannot.
    for (Vec2 p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw std::invalid_argument("PolygonCollider point is not finite");
    // Written as a negated comparison so that a NaN area, from coordinates large enough to
    // overflow, is refused too.
    if (!(HullArea(points) > 1e-6f)) throw std::invalid_argument("PolygonCollider points enclose no area");
}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    Validate(points);
    Points_ = std::move(points);
    RebuildFixture();
}

void PolygonCollider::SetOffset(Vec2 offset) {
    if (offset == Offset_) return;
    Offset_ = offset;
    RebuildFixture();
}

void PolygonCollider::SetTrigger(bool trigger) {
    if (trigger == Trigger_) return;
    Trigger_ = trigger;
    if (Fixture_) {
        Fixture_->SetSensor(trigger);
        // Which pairs are made depends on it: a pair left out as a trigger may now push.
        Fixture_->Refilter();
    }
    if (RigidBody_) RigidBody_->RefreshMass();
}

void PolygonCollider::SetDensity(float density) {
    // The negated comparison also catches NaN, which an ordinary test for below 0 would let
    // through.
    if (!(density >= 0.0f) || !std::isfinite(density))
        throw std::invalid_argument("PolygonCollider density must be 0 or more, got " +
                                    std::to_string(density));
    Density_ = density;
    if (Fixture_) Fixture_->SetDensity(density);
    if (RigidBody_) RigidBody_->RefreshMass();
}

void PolygonCollider::SetFriction(float friction) {
    // Negative values become 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails. Box2D contacts that already exist keep the friction they were made
    // with.
    Friction_ = std::max(0.0f, friction);
    if (Fixture_) Fixture_->SetFriction(Friction_);
}

void PolygonCollider::SetRestitution(float restitution) {
    Restitution_ = std::max(0.0f, restitution);
    if (Fixture_) Fixture_->SetRestitution(Restitution_);
}

Rect PolygonCollider::Bounds() const {
    const SceneObject& object = Object();
    const float angle = object.Rotation() * RadiansPerDegree;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vec2 origin = object.Position();
    // Starts inside out, so the first point sets all four sides.
    Rect box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (Vec2 p : Points_) {
        const Vec2 local = p + Offset_;
        const Vec2 world{origin.x + c * local.x - s * local.y, origin.y + s * local.x + c * local.y};
        box.min.x = std::min(box.min.x, world.x);
        box.min.y = std::min(box.min.y, world.y);
        box.max.x = std::max(box.max.x, world.x);
        box.max.y = std::max(box.max.y, world.y);
    }
    return box;
}

void PolygonCollider::OnCreate() {
    if (!Registered_) {
        PhysicsWorld::Instance().RegisterCollider(*this);
        Registered_ = true;
    }
    if (auto* rigidBody = Object().GetComponent<RigidBody>()) {
        BindTo(*rigidBody);
        return;
    }
    const SceneObject& object = Object();
    // The body's user data stays empty, which is how PhysicsWorld tells it from a rigid body's
    // when it goes through the bodies.
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(object.Position().x, object.Position().y);
    def.angle = object.Rotation() * RadiansPerDegree;
    def.enabled = object.IsActive();
    OwnBody_ = PhysicsWorld::Instance().World().CreateBody(&def);
    PhysicsWorld::Instance().RegisterOwnBody(*this);
    Body_ = OwnBody_;
    CreateFixture();
}

void PolygonCollider::BindTo(RigidBody& rigidBody) {
    // Must run while the old body still exists and RigidBody_ still names the old owner, whose
    // mass is refreshed.
    DestroyFixture();
    if (OwnBody_) {
        PhysicsWorld::Instance().World().DestroyBody(OwnBody_);
        PhysicsWorld::Instance().UnregisterOwnBody(*this);
        OwnBody_ = nullptr;
    }
    RigidBody_ = &rigidBody;
    Body_ = &rigidBody.EnsureBody();
    rigidBody.AttachCollider(*this);
    CreateFixture();
}

// With Body_ null, SyncEnabled and CreateFixture do nothing until BindTo supplies another body.
void PolygonCollider::ForgetBody() {
    // The rigid body destroys the Box2D body, and the fixture with it.
    Fixture_ = nullptr;
    Body_ = nullptr;
    RigidBody_ = nullptr;
}

b2PolygonShape PolygonCollider::OutlineShape() const {
    // Validate's upper limit on the point count keeps this array large enough.
    b2Vec2 vertices[MaxPoints];
    for (std::size_t i = 0; i < Points_.size(); ++i)
        vertices[i].Set(Points_[i].x + Offset_.x, Points_[i].y + Offset_.y);
    b2PolygonShape shape;
    shape.Set(vertices, static_cast<int32>(Points_.size()));
    return shape;
}

// Uses the outline before shrinking: a 1 × 1 box of density 1 has mass 1, where the pulled-in core
// would give about 0.96.
void PolygonCollider::ComputeMass(b2MassData& data) const { OutlineShape().ComputeMass(&data, Density_); }

void PolygonCollider::CreateFixture() {
    if (!Body_) return;
    // Recorded even when no fixture follows, so SyncEnabled sees no difference until the flag
    // changes again.
    FixtureEnabled_ = Enabled();
    if (!FixtureEnabled_) {
        if (RigidBody_) RigidBody_->RefreshMass();
        return;
    }
    b2PolygonShape shape = OutlineShape();
    ShrinkBySkin(shape);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = Density_;
    def.friction = Friction_;
    def.restitution = Restitution_;
    def.isSensor = Trigger_;
    def.filter.categoryBits = EnabledCategory;
    def.filter.maskBits = EnabledMask;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    // Noted as the fixture is made, since its first pairing already goes by this answer;
    // SyncHearing acts only on a later change from false to true.
    Heard_ = Object().HearsContacts();
    Fixture_ = Body_->CreateFixture(&def);
    if (RigidBody_) RigidBody_->RefreshMass();
}

void PolygonCollider::DestroyFixture() {
    if (!Fixture_) return;
    b2Body* body = Fixture_->GetBody();
    body->DestroyFixture(Fixture_);
    Fixture_ = nullptr;
    if (RigidBody_) RigidBody_->RefreshMass();
}

// The new fixture has no contacts, so an overlap that was already reported begins again and is
// queued once more.
void PolygonCollider::RebuildFixture() {
    if (!Fixture_) return;
    DestroyFixture();
    CreateFixture();
}

bool PolygonCollider::ApplyEnabled() {
    // Switched off, the shape leaves Box2D altogether: a fixture that only pairs with nothing
    // would still be moved through the broad phase at every step of its body.
    if (Enabled()) {
        CreateFixture();
    } else {
        DestroyFixture();
        // CreateFixture records the flag itself but DestroyFixture does not; without this line
        // SyncEnabled would come back here at every step.
        FixtureEnabled_ = false;
    }
    return true;
}

void PolygonCollider::SyncHearing() {
    if (!Fixture_ || Heard_ || !Object().HearsContacts()) return;
    Heard_ = true;
    Fixture_->Refilter();
}

void PolygonCollider::OnActivated() {
    // Only a body of its own is switched here; a shape on a rigid body leaves that to the rigid
    // body.
    if (OwnBody_) OwnBody_->SetEnabled(true);
}

void PolygonCollider::OnDeactivated() {
    if (OwnBody_) OwnBody_->SetEnabled(false);
}

void PolygonCollider::FollowWithOwnBody() {
    if (!OwnBody_->IsEnabled()) return;
    const SceneObject& object = Object();
    const b2Vec2 p = OwnBody_->GetPosition();
    const float angle = object.Rotation() * RadiansPerDegree;
    // Exact comparison works because SetTransform stores these same values. Skipping unmoved
    // bodies spares the broad phase an update per step.
    if (p.x == object.Position().x && p.y == object.Position().y && OwnBody_->GetAngle() == angle) return;
    OwnBody_->SetTransform(b2Vec2(object.Position().x, object.Position().y), angle);
}

// Unlike FollowWithOwnBody, this also moves a disabled body, so its pose is already right when it
// is switched on.
void PolygonCollider::OnTransformSet() {
    if (!OwnBody_) return;
    const SceneObject& object = Object();
    OwnBody_->SetTransform(b2Vec2(object.Position().x, object.Position().y),
                           object.Rotation() * RadiansPerDegree);
}

}  // namespace ZEngine
