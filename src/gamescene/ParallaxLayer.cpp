/*
 * Moves one background tile by its own drift plus a share of the world's speed.
 */
#include "gamescene/ParallaxLayer.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/GameControl.h"

using namespace ZEngine;

void ParallaxLayer::OnFrame() {
    float speed = Drift;
    const GameControl* control = Control;
    if (control && control->IsUpdating()) speed += Factor * control->SpeedFactor() * control->Def.ScrollSpeed;
    if (speed == 0.0f) return;
    Vec2 p = Object().Position();
    p.x += speed * Time::DeltaTime();
    // Adding two widths keeps the overshoot, so no gap opens: with Width 24, -24.1 becomes 23.9.
    if (p.x < -Width) p.x += 2.0f * Width;
    Object().SetPosition(p);
}
