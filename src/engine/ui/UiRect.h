// UiRect: where a UI element sits on its screen, in the canvas's reference units (1280 × 720,
// origin at the lower-left corner, y up). The rectangle is placed relative to its parent's
// rectangle (the nearest ancestor with a UiRect below the canvas, else the whole canvas): the
// anchor is a normalised point of the parent, the position an offset from it, and the pivot the
// normalised point of this rectangle that lands there. A stretched rectangle fills its parent
// less its margins instead.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Screen.h"

namespace ZEngine {

class UiRect : public Component {
  public:
    struct Margins {
        float left = 0, bottom = 0, right = 0, top = 0;
    };

    UiRect() = default;
    // A rectangle of this size at this offset from the parent's centre.
    UiRect(Vec2 position, Vec2 size) : Position_(position), Size_(size) {}

    void SetAnchor(Vec2 anchor) { Anchor_ = anchor; }
    Vec2 Anchor() const { return Anchor_; }
    void SetPivot(Vec2 pivot) { Pivot_ = pivot; }
    Vec2 Pivot() const { return Pivot_; }
    void SetPosition(Vec2 position) { Position_ = position; }
    Vec2 Position() const { return Position_; }
    // Size in reference units; negative values count as 0.
    void SetSize(Vec2 size) { Size_ = {size.x < 0 ? 0 : size.x, size.y < 0 ? 0 : size.y}; }
    Vec2 Size() const { return Size_; }
    // Fills the parent less these margins (anchor, position and size are then unused).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
        Stretch_ = true;
        Margins_ = {left, bottom, right, top};
    }
    bool Stretched() const { return Stretch_; }

    // The rectangle in the canvas's reference units.
    ScreenRect ReferenceRect() const;

  private:
    Vec2 Anchor_{0.5f, 0.5f};
    Vec2 Pivot_{0.5f, 0.5f};
    Vec2 Position_;
    Vec2 Size_{160.0f, 40.0f};
    Margins Margins_;
    bool Stretch_ = false;
};

}  // namespace ZEngine
