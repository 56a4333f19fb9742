// Help: the help screen's handlers. Done closes it (and leaves a paused game paused); about
// opens the about screen over it.
#pragma once

#include "engine/core/Component.h"

namespace ZEngine {
class Button;
}
class ScreenFlow;

class Help : public ZEngine::Component {
  public:
    ScreenFlow* Screens = nullptr;          // set by the scene
    ZEngine::Button* DoneButton = nullptr;  // kept for the scene; nothing reads it

    // Pops the help screen; it does not unpause the game.
    void OnDoneClicked();
    // Opens the about screen over the help screen.
    void OnAboutClicked();
};
