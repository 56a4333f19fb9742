// ParallaxLayer: one tile of a background strip that scrolls slower than the ground, so the
// scenery seems to lie far away. Like the ground tiles, two tiles of equal width lie edge to edge
// and a tile that has left the view on the left jumps forward by two widths. Unlike them it has
// no body: it moves its object directly, at Factor times the world's speed, and only while the
// run updates (so it stands still on the start screen, in a pause and after a death). Drift is
// its own slow wind (clouds), which goes on whenever game time runs.
#pragma once

#include "engine/core/Component.h"

class GameControl;

class ParallaxLayer : public ZEngine::Component {
  public:
    GameControl* Control = nullptr;  // set by the scene; without one only the drift applies
    float Factor = 0.25f;            // share of the world's speed (0: still, 1: as fast as the ground)
    float Drift = 0.0f;              // world units per second of its own, negative is leftwards
    float Width = 24.0f;             // tile width in world units; two tiles cover the view

    // Moves by Drift, and by Factor x the controller's SpeedFactor x ScrollSpeed while the run
    // updates; a tile whose x is below -Width is moved forward by 2 x Width.
    void OnFrame() override;
};
