#include "world/Target.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "world/RunView.h"

using namespace ZEngine;

namespace {
constexpr float ThrowInX = 10.0f;  // just outside the view on the right
constexpr float FallOutY = -6.0f;  // at or below this an item has fallen out
constexpr float FlightGravityScale = 0.5f;
}  // namespace

void Target::OnCreate() {
    SpawnObject::OnCreate();
    Body = Object().GetComponent<RigidBody>();
}

void Target::OnFirstFrame() {
    PutToRest();
    SpawnObject::OnFirstFrame();
}

void Target::OnFrame() {
    // Parked items sleep out of the physics world: the cheap test first, every frame.
    if (IsDestroyed() || !Body->IsAwake()) return;
    const Vec2 p = Object().Position();
    if (p.x < -Run->GroundWidth() || p.y <= FallOutY) Destroy();
}

void Target::Destroy() {
    SpawnObject::Destroy();
    PutToRest();
}

void Target::Initialize() {
    SpawnObject::Initialize();
    Body->WakeUp();
    Body->SetGravityScale(FlightGravityScale);
    Object().SetPosition({ThrowInX, ThrowInY});
    // A whole-number push of 400 to 800 to the left (both ends possible) and a spin of 100 to
    // 199, each over one step, on top of whatever motion the body still has.
    const int push = Random::Range(400, 801);
    Body->AddForce({-static_cast<float>(push), 0.0f});
    Body->AddTorque(static_cast<float>(Random::Range(100, 200)));
}

void Target::PutToRest() {
    Body->SetGravityScale(0.0f);
    Body->SetVelocity({0.0f, 0.0f});
    Body->SetAngularVelocity(0.0f);
    Object().SetRotation(0.0f);
    Body->Sleep();
}
