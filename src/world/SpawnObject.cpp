#include "world/SpawnObject.h"

#include "engine/core/SceneObject.h"
#include "world/ScrollingObject.h"

using namespace ZEngine;

void SpawnObject::OnCreate() {
    IsDestroyed_ = true;
    ScrollingObject_ = Object().GetComponent<ScrollingObject>();
    if (ScrollingObject_) ScrollingObject_->SetAtRest(true);
}

void SpawnObject::Destroy() {
    if (IsDestroyed_) return;
    Object().SetPosition(Offscreen_);
    if (ScrollingObject_) ScrollingObject_->SetAtRest(true);
    IsDestroyed_ = true;
}

void SpawnObject::Initialize() {
    IsDestroyed_ = false;
    // An object reused after scrolling off the left edge parks where it got to.
    Offscreen_ = Object().Position();
    if (ScrollingObject_) ScrollingObject_->SetAtRest(false);
}
