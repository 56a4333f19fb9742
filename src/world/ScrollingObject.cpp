#include "world/ScrollingObject.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/GameControl.h"

void ScrollingObject::OnCreate() {
    // Both are scene mistakes that would otherwise only show as a crash at the first speed change.
    Body = Object().GetComponent<RigidBody>();
    if (!Body) throw std::runtime_error("scrolling object '" + Object().Name() + "' has no rigid body");
    if (!GameControl::Instance)
        throw std::runtime_error("scrolling object '" + Object().Name() +
                                 "' created before the game controller");
    GameControl::Instance->AddScrollingObject(this);
}

void ScrollingObject::SetAtRest(bool atRest) {
    if (atRest == AtRest_) return;
    AtRest_ = atRest;
    if (AtRest_) {
        SetScrollSpeed(0.0f);
    } else {
        const GameControl& control = *GameControl::Instance;
        SetScrollSpeed(control.SpeedFactor() * control.ScrollSpeed);
    }
}

void ScrollingObject::SetScrollSpeed(float speed) {
    if (speed == ScrollSpeed_) return;
    ScrollSpeed_ = speed;
    Body->SetVelocity({speed, 0.0f});
}
