#include "world/WallTaco.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PolygonCollider.h"

using namespace ZEngine;

void WallTaco::OnCreate() {
    SpawnObject::OnCreate();
    Collider = Object().GetComponent<PolygonCollider>();
}
