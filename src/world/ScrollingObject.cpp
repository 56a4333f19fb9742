#include "world/ScrollingObject.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/GameControl.h"

void ScrollingObject::OnCreate() {
    Body = Object().GetComponent<RigidBody>();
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
