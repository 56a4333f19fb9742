// PointerHiding: the mouse pointer has no use in a run, and in fullscreen it sits in the middle
// of the picture. While a run is in progress, unpaused and with no screen open, the engine is
// asked to hide it in fullscreen; on every screen and while paused it shows, so that the
// buttons can be reached. In a window it always shows.
#pragma once

#include "engine/core/Component.h"

class GameControl;

class PointerHiding : public ZEngine::Component {
  public:
    GameControl* Control = nullptr;  // set by the scene

    void OnFrame() override;
    // A new scene starts with the pointer shown, whatever the last one asked.
    void OnCreate() override;
};
