// RepeatingBackground: one ground tile of the endless strip. Two tiles of equal width lie edge to
// edge; each scrolls left with the ScrollingObject on its own object and, once it is more than one
// tile width left of the origin, jumps forward by two widths. The tile width is published to the
// run, shared by all tiles, and doubles as the left edge of the play area for anything that tests
// "off screen".
#pragma once

#include "engine/core/Component.h"

class RunView;

class RepeatingBackground : public ZEngine::Component {
  public:
    RunView* Run = nullptr;  // set by the scene

    // Publishes the width of the own sprite renderer's sprite (world units at scale 1) as the
    // run's ground width.
    void OnFirstFrame() override;
    // While the run updates: a tile whose x is strictly below -width is moved forward by 2 x width.
    void OnFrame() override;

  private:
    void RepositionBackground();
};
