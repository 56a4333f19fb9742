/*
 * Keeps the static list of live renderers and works out the world box a sprite covers.
 * Construction appends to All_ and takes the next sequence number, and destruction removes the
 * entry, so the list holds no dead pointer. WorldBounds hands the object's position and rotation
 * to BoundsAt, which places the sprite's corners around its pivot and boxes them.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace ZEngine {

SpriteRenderer::SpriteRenderer() : Sequence_(NextSequence_++) { All_.push_back(this); }

SpriteRenderer::SpriteRenderer(std::shared_ptr<const Sprite> sprite, int sortingOrder) : SpriteRenderer() {
    Sprite_ = std::move(sprite);
    SortingOrder_ = sortingOrder;
}

SpriteRenderer::~SpriteRenderer() { std::erase(All_, this); }

void SpriteRenderer::SetLayer(int layer) { Layer_ = std::clamp(layer, 0, LayerCount - 1); }

Vec2 SpriteRenderer::Size() const {
    if (Size_) return *Size_;
    return Sprite_ ? Sprite_->WorldSize() : Vec2{};
}

bool SpriteRenderer::IsVisible() const { return Sprite_ && IsRunning(); }

Rect SpriteRenderer::WorldBounds() const { return BoundsAt(Object().Position(), Object().Rotation()); }

Rect SpriteRenderer::BoundsAt(Vec2 pos, float degrees) const {
    if (!Sprite_) return {pos, pos};
    const Vec2 scale = Object().Scale();
    const Vec2 size = Size();
    const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    Vec2 pivot = Sprite_->Pivot();
    // Width and height are already positive, so mirroring only moves the pivot. A flip and a
    // negative x scale cancel: pivot 0.25 becomes 0.75 with either one, and stays 0.25 with both.
    if (FlipX_ != (scale.x < 0.0f)) pivot.x = 1.0f - pivot.x;
    if (scale.y < 0.0f) pivot.y = 1.0f - pivot.y;
    const Vec2 corners[4] = {{-pivot.x * w, -pivot.y * h},
                             {(1 - pivot.x) * w, -pivot.y * h},
                             {-pivot.x * w, (1 - pivot.y) * h},
                             {(1 - pivot.x) * w, (1 - pivot.y) * h}};
    const float rad = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    // Starts inside out, so the first corner sets all four sides.
    Rect box{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vec2& k : corners) {
        const Vec2 p{pos.x + k.x * c - k.y * s, pos.y + k.x * s + k.y * c};
        box.min.x = std::min(box.min.x, p.x);
        box.min.y = std::min(box.min.y, p.y);
        box.max.x = std::max(box.max.x, p.x);
        box.max.y = std::max(box.max.y, p.y);
    }
    return box;
}

}  // namespace ZEngine
