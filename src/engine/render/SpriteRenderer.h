// SpriteRenderer: draws a sprite where its object is drawn (SceneObject::DrawnPosition and
// DrawnRotation, and its ghost, if any) at its scale. The animator
// swaps the sprite with SetSprite whenever its frame changes. A renderer is drawn by every
// camera whose culling mask holds its layer, in sorting order (lower first; equal orders keep
// creation order), and only while its object is active in the hierarchy and it is enabled.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Sprite.h"

namespace ZEngine {

class Scene;

class SpriteRenderer : public Component {
  public:
    static constexpr int LayerCount = 32;
    static_assert(LayerCount == 32, "one bit of a camera's 32-bit culling mask per layer");

    SpriteRenderer();
    explicit SpriteRenderer(std::shared_ptr<const Sprite> sprite, int sortingOrder = 0);
    ~SpriteRenderer() override;

    // The sprite drawn; nullptr draws nothing.
    void SetSprite(std::shared_ptr<const Sprite> sprite) { Sprite_ = std::move(sprite); }
    const std::shared_ptr<const Sprite>& GetSprite() const { return Sprite_; }

    // Tint multiplied with the sprite's pixels (alpha included).
    void SetColor(Color color) { Color_ = color; }
    Color GetColor() const { return Color_; }

    // Mirrors the sprite left to right about its pivot.
    void SetFlipX(bool flip) { FlipX_ = flip; }
    bool FlipX() const { return FlipX_; }

    void SetSortingOrder(int order) { SortingOrder_ = order; }
    int SortingOrder() const { return SortingOrder_; }

    // The layer tested against a camera's culling mask; values outside 0..31 are clamped.
    void SetLayer(int layer);
    int Layer() const { return Layer_; }

    // Draws the sprite stretched to this world size (before the object's scale) instead of its
    // natural size; nullopt goes back to the natural size.
    void SetSize(std::optional<Vec2> size) { Size_ = size; }
    // The drawn size in world units before the object's scale.
    Vec2 Size() const;

    // Whether it would be drawn now: a sprite, enabled, object active in the hierarchy.
    bool IsVisible() const;
    // The axis-aligned world box the sprite covers (rotation included); empty box at the
    // object's position when there is no sprite.
    Rect WorldBounds() const;
    // The same box with the object at this position and rotation (where it is drawn, which may
    // lie between physics steps).
    Rect BoundsAt(Vec2 position, float degrees) const;

    // Every live sprite renderer, in creation order (the renderer walks this list).
    static const std::vector<SpriteRenderer*>& All() { return All_; }
    // Creation sequence number, the tie-break of equal sorting orders.
    unsigned long long Sequence() const { return Sequence_; }

  private:
    std::shared_ptr<const Sprite> Sprite_;
    Color Color_ = Color::White();
    std::optional<Vec2> Size_;
    int SortingOrder_ = 0;
    int Layer_ = 0;
    bool FlipX_ = false;
    unsigned long long Sequence_;

    static inline std::vector<SpriteRenderer*> All_;
    static inline unsigned long long NextSequence_ = 0;
};

}  // namespace ZEngine
