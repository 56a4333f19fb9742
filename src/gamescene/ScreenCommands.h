// ScreenCommands: how the keyboard and the gamepad both walk a screen's buttons, in one place, so
// the two cannot drift apart (the run's own commands are RunCommands).
#pragma once

#include "engine/ui/FocusNavigation.h"

namespace ZEngine {
class Button;
class EventSystem;
class SceneObject;
}  // namespace ZEngine

namespace ScreenCommands {

// The focused button when it sits on this screen, else nullptr.
ZEngine::Button* FocusOn(const ZEngine::EventSystem& events, const ZEngine::SceneObject& screen);
// Moves the focus to the screen's next button in that direction, from the focused one or, with
// none focused yet, from the main button (the one nearest the middle). Nothing lies that way:
// the focus stays (on the main button, when there was none).
void MoveFocus(ZEngine::SceneObject& screen, ZEngine::EventSystem& events,
               ZEngine::FocusNavigation::Direction direction);
// Moves the focus to the next button in reading order, from the last back to the first; with
// none focused yet, to the main button.
void FocusNextInReadingOrder(ZEngine::SceneObject& screen, ZEngine::EventSystem& events);
// Presses the focused button, or the main button when none on this screen has the focus.
void PressFocusOrMain(ZEngine::SceneObject& screen, ZEngine::EventSystem& events);

}  // namespace ScreenCommands
