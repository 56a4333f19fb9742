/*
 * Leaves parking and spawning to the base class and adds only the collider lookup and the
 * left-edge test.
 */
#include "world/WallTaco.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PolygonCollider.h"
#include "world/RunView.h"

using namespace ZEngine;

void WallTaco::OnCreate() {
    SpawnObject::OnCreate();
    Collider = Object().GetComponent<PolygonCollider>();
}

void WallTaco::OnFrame() {
    if (Object().Position().x < -Run->GroundWidth()) CoastOutOfReach();
}
