#include "world/RepeatingBackground.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "world/RunView.h"

using namespace ZEngine;

void RepeatingBackground::OnFirstFrame() {
    // Every tile writes the same value: the strip is made of tiles of one width.
    Run->SetGroundWidth(Object().GetComponent<SpriteRenderer>()->GetSprite()->WorldSize().x);
}

void RepeatingBackground::OnFrame() {
    if (!Run->IsUpdating()) return;
    if (Object().Position().x < -Run->GroundWidth()) RepositionBackground();
}

void RepeatingBackground::RepositionBackground() {
    const Vec2 p = Object().Position();
    Object().SetPosition({p.x + 2.0f * Run->GroundWidth(), p.y});
}
