/*
 * Tells the engine each frame whether fullscreen should hide the pointer, judged from the run's
 * state and the open dialogs.
 */
#include "gamescene/PointerHiding.h"

#include "engine/render/Screen.h"
#include "game/GameControl.h"
#include "presentation/Dialogs.h"

using namespace ZEngine;

void PointerHiding::OnCreate() { Screen::SetPointerHiddenInFullscreen(false); }

void PointerHiding::OnFrame() {
    const GameControl& control = *Control;
    Screen::SetPointerHiddenInFullscreen(control.IsUpdating() && !control.Dialogs->Top());
}
