#include "gamescene/PointerHiding.h"

#include "engine/render/Screen.h"
#include "game/GameControl.h"
#include "game/ScreenFlow.h"

using namespace ZEngine;

void PointerHiding::OnCreate() { Screen::SetPointerHiddenInFullscreen(false); }

void PointerHiding::OnFrame() {
    const GameControl& control = *Control;
    Screen::SetPointerHiddenInFullscreen(control.IsUpdating() && !control.Screens->Top());
}
