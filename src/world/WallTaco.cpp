#include "world/WallTaco.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PolygonCollider.h"

void WallTaco::OnCreate() {
    SpawnObject::OnCreate();
    Collider = Object().GetComponent<PolygonCollider>();
}
