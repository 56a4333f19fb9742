#include "world/SpawnObject.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "world/ScrollingObject.h"

using namespace ZEngine;

void SpawnObject::OnCreate() {
    IsDestroyed_ = true;
    ScrollingObject_ = Object().GetComponent<ScrollingObject>();
    if (ScrollingObject_) ScrollingObject_->SetAtRest(true);
    Body_ = Object().GetComponent<RigidBody>();
    if (Body_) Body_->SetSimulated(false);
}

void SpawnObject::OnFirstFrame() {
    if (IsDestroyed_) StopHooks();
}

void SpawnObject::Destroy() {
    if (IsDestroyed_) return;
    // Out of the world first: the move to the parking point then touches no broad phase.
    if (Body_) Body_->SetSimulated(false);
    Object().SetPosition(Offscreen_);
    if (ScrollingObject_) ScrollingObject_->SetAtRest(true);
    IsDestroyed_ = true;
    StopHooks();
}

void SpawnObject::Initialize() {
    IsDestroyed_ = false;
    SetEnabled(true);
    if (Body_) Body_->SetSimulated(true);
    // An object reused after scrolling off the left edge parks where it got to.
    Offscreen_ = Object().Position();
    if (ScrollingObject_) ScrollingObject_->SetAtRest(false);
}

void SpawnObject::CoastOutOfReach() {
    if (IsDestroyed_ || !Body_) return;
    Body_->SetSimulated(false);
    StopHooks();
}

void SpawnObject::StopHooks() {
    // Before its first frame a switched-off component would miss that frame for good.
    if (firstFrameDone) SetEnabled(false);
}
