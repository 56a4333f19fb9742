/*
 * Keeps the scroller at rest while the effect is idle, so the next start is a real change that
 * fetches the current world speed.
 */
#include "world/Explosion.h"

#include "engine/core/SceneObject.h"
#include "world/ScrollingObject.h"

using namespace ZEngine;

void Explosion::OnCreate() {
    ScrollingObject = Object().GetComponent<class ScrollingObject>();
    ScrollingObject->SetAtRest(true);
}

void Explosion::OnEnd() {
    Object().SetActive(false);
    ScrollingObject->SetAtRest(true);
}
