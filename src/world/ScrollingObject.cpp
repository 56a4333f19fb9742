/*
 * Turns rest and speed changes into velocity writes on the object's rigid body. Both setters
 * return early on an unchanged value, and rest is simply speed 0 passed through the same setter.
 */
#include "world/ScrollingObject.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "world/RunView.h"

using namespace ZEngine;

void ScrollingObject::OnCreate() {
    // Both are scene mistakes that would otherwise only show as a crash at the first speed change.
    Body = Object().GetComponent<RigidBody>();
    if (!Body) throw std::runtime_error("scrolling object '" + Object().Name() + "' has no rigid body");
    if (!Run) throw std::runtime_error("scrolling object '" + Object().Name() + "' has no run");
    // Registering comes last, so the run never receives an object whose checks above threw.
    Run->AddScrollingObject(*this);
}

void ScrollingObject::SetAtRest(bool atRest) {
    if (atRest == AtRest_) return;
    AtRest_ = atRest;
    if (AtRest_) {
        SetScrollSpeed(0.0f);
    } else {
        // The speed is fetched now, not remembered from before the rest.
        SetScrollSpeed(Run->WorldSpeed());
    }
}

void ScrollingObject::SetScrollSpeed(float speed) {
    if (speed == ScrollSpeed_) return;
    ScrollSpeed_ = speed;
    Body->SetVelocity({speed, 0.0f});
}
