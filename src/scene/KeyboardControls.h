// KeyboardControls: the desktop keys of the game scene. Space or up jumps like a tap outside the
// controls; p pauses and resumes; m mutes and unmutes; escape closes the top screen (help, about,
// Twitter), quits from the start and game-over screens, and pauses a running game. Other keys
// typed into a focused text field are left to it.
#pragma once

#include "engine/core/Component.h"

class GameControl;

class KeyboardControls : public ZEngine::Component {
public:
    GameControl* Control = nullptr;  // set by the scene

    void OnFrame() override;
};
