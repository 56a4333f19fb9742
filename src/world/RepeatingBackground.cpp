#include "world/RepeatingBackground.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameControl.h"

void RepeatingBackground::OnFirstFrame() {
    // Every tile writes the same value: the strip is made of tiles of one width.
    GroundHorizontalLength = Object().GetComponent<SpriteRenderer>()->GetSprite()->WorldSize().x;
}

void RepeatingBackground::OnFrame() {
    if (!GameControl::Instance->IsUpdating()) return;
    if (Object().Position().x < -GroundHorizontalLength) RepositionBackground();
}

void RepeatingBackground::RepositionBackground() {
    const Vec2 p = Object().Position();
    Object().SetPosition({p.x + 2.0f * GroundHorizontalLength, p.y});
}
