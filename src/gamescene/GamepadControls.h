// GamepadControls: the gamepad in the game scene. In a run, A (the lower face button) jumps like
// a tap and Start pauses and resumes. On a screen, the d-pad walks the focus over its buttons
// and A presses the focused one; while a pad is connected the top screen's main button (the one
// nearest the middle) takes the focus as the screen opens, so A on the start screen plays and A
// on the game-over screen plays again. B closes the help, about and
// Twitter screens; Back does what escape does (and so quits from the start and game-over screens).
#pragma once

#include "engine/core/Component.h"

namespace ZEngine {
class EventSystem;
class SceneObject;
}
class GameControl;

class GamepadControls : public ZEngine::Component {
public:
    GameControl* Control = nullptr;  // set by the scene

    void OnFrame() override;

private:
    static void OnScreen(GameControl& control, ZEngine::SceneObject& screen, ZEngine::EventSystem& events);
    static void InRun(GameControl& control);
};
