// WallTaco: the bonus taco that the controller's wall-spawn handler puts above some walls. It
// remembers its wall: collecting it starts Taco Time and blows that wall up (the character does
// both). It scrolls with the world until its pool reuses it or Taco Time returns it, out of the
// physics world once it is past the left edge of the play area.
#pragma once

#include "world/SpawnObject.h"

namespace ZEngine {
class PolygonCollider;
}
class RunView;
class Wall;

class WallTaco : public SpawnObject {
  public:
    // Runs the base creation step, then takes the own collider.
    void OnCreate() override;
    // A taco in play whose x is below minus the run's ground width coasts out of reach.
    void OnFrame() override;

    ZEngine::PolygonCollider* Collider = nullptr;  // the taco's shape; the character's height test reads it
    int Points = 0;                                // score value; set by the template
    class Wall* Wall = nullptr;                    // the wall under the taco, set when it is placed
    RunView* Run = nullptr;  // set by the template; gives the left edge of the play area
};
