// RepeatingBackground: one ground tile of the endless strip. Two tiles of equal width lie edge to
// edge; each scrolls left with the ScrollingObject on its own object and, once it is more than one
// tile width left of the origin, jumps forward by two widths. The tile width is shared by all
// tiles and doubles as the left edge of the play area for anything that tests "off screen".
#pragma once

#include "engine/core/Component.h"

class RepeatingBackground : public Component {
  public:
    // Width of a tile in world units; 0 until the first tile has had its first frame. Static, so
    // it survives a scene reload.
    static inline float GroundHorizontalLength = 0.0f;

    // Publishes the width of the own sprite renderer's sprite (world units at scale 1).
    void OnFirstFrame() override;
    // While the run updates: a tile whose x is strictly below -GroundHorizontalLength is moved
    // forward by 2 x GroundHorizontalLength.
    void OnFrame() override;

  private:
    void RepositionBackground();
};
