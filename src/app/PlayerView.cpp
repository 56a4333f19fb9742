/*
 * Reads what the bots may know from live scene objects, keeping no state of its own. Positions
 * come from drawn bounds, speeds from the scroller, and jump figures from the same physics values
 * that move the character.
 */
#include "app/PlayerView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/Character.h"
#include "game/RunCommands.h"
#include "world/ScrollingObject.h"

using namespace ZEngine;

namespace PlayerView {
Rect SeenBounds(const SceneObject& object) {
    if (const auto* sprite = object.GetComponent<SpriteRenderer>()) return sprite->WorldBounds();
    return {object.Position(), object.Position()};
}

float Approach(const Wall& wall) {
    const auto* scroller = wall.Object().GetComponent<ScrollingObject>();
    return scroller ? std::fabs(scroller->ScrollSpeed()) : 0.0f;
}

float ViewRight() {
    if (const Camera* camera = Camera::Main()) return camera->WorldView().max.x;
    return 10.0f;
}

bool Ahead(const Wall& wall, float characterLeft) {
    if (!wall.Object().IsActive() || wall.IsDestroyed()) return false;
    // Tests the right edge, so a wall the character is halfway past still counts.
    return SeenBounds(wall.Object()).max.x >= characterLeft;
}

JumpFeel Feel(const GameControl& control) {
    // Needs a scene with a player; PlayerOf's null is not handled here.
    const RigidBody& body = *PlayerOf(control)->Body;
    JumpFeel feel;
    feel.gravity = std::fabs(PhysicsWorld::Instance().Gravity().y) * body.GravityScale();
    // Force times one fixed step over mass is the speed gained: 500 for 0.02 s on mass 2 gives 5.
    feel.lift = control.Def.GravityFactor * control.Def.UpForce * Time::FixedStep / body.Mass();
    return feel;
}

const Character* PlayerOf(const GameControl& control) {
    const auto* commands = control.Object().GetComponent<RunCommands>();
    return commands ? commands->Player : nullptr;
}
}  // namespace PlayerView
