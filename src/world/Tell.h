// Tell: the single warning marker that runs ahead of each wall outside Taco Time. The controller's
// wall-spawn handler places it, shows it and sets it scrolling; it hides itself and stops once it
// has left the play area.
#pragma once

#include "engine/core/Component.h"

class RunView;
class ScrollingObject;

class Tell : public ZEngine::Component {
  public:
    // Takes the own ScrollingObject and puts it at rest.
    void OnCreate() override;
    // While shown: once x is strictly below minus the run's ground width, hides the marker and
    // stops it.
    void OnFrame() override;

    class ScrollingObject* ScrollingObject = nullptr;
    RunView* Run = nullptr;  // set by the scene
};
