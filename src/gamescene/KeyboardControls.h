// KeyboardControls: the desktop keys of the game scene, so that a keyboard alone plays the whole
// game. In a run: space or up jumps (the character's own jump command, as a tap), p pauses and
// resumes, return resumes a paused run. On a screen: tab and the arrow keys move the button focus
// (drawn as the gamepad's), return or space presses the focused button, or the screen's main
// button (the one nearest the middle) when none has the focus. Everywhere: m mutes and unmutes;
// escape closes the top screen (help, about, Twitter), pauses a running game, and quits from the
// start and game-over screens where the program may quit (not in a browser). Keys typed into a
// focused text field are left to it, escape excepted.
#pragma once

#include "engine/core/Component.h"

namespace ZEngine {
class EventSystem;
class SceneObject;
}
class GameControl;

class KeyboardControls : public ZEngine::Component {
public:
    GameControl* Control = nullptr;  // set by the scene

    void OnFrame() override;

private:
    static void OnScreen(ZEngine::SceneObject& screen, ZEngine::EventSystem& events);
    static void InRun(GameControl& control);
};
