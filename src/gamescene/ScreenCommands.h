// ScreenCommands: what the keyboard and the gamepad both do to the game scene, in one place, so
// the two cannot drift apart.
#pragma once

#include "engine/ui/FocusNavigation.h"

namespace ZEngine {
class Button;
class EventSystem;
class SceneObject;
}  // namespace ZEngine
class GameControl;

namespace ScreenCommands {

// A jump: the character's own jump command, the one a tap reaches, in the same frame. Only while
// no screen is open (the character itself takes it only while the run updates).
void Jump(const GameControl& control);
// Closes the top screen when it is one a player may close (help, about, Twitter; the Twitter
// dialog through its own cancel). Returns false, doing nothing, for the start and game-over
// screens and when no screen is open.
bool CloseTopScreen(GameControl& control);
// Escape: closes the top screen, quits from the start and game-over screens (only where the
// program may quit: in a browser it does nothing there), and pauses a running game when no
// screen is open.
void Escape(GameControl& control);

// The focused button when it sits on this screen, else nullptr.
ZEngine::Button* FocusOn(const ZEngine::EventSystem& events, const ZEngine::SceneObject& screen);
// Moves the focus to the screen's next button in that direction, from the focused one or, with
// none focused yet, from the main button (the one nearest the middle). Nothing lies that way:
// the focus stays (on the main button, when there was none).
void MoveFocus(ZEngine::SceneObject& screen, ZEngine::EventSystem& events, ZEngine::FocusNavigation::Direction direction);
// Moves the focus to the next button in reading order, from the last back to the first; with
// none focused yet, to the main button.
void FocusNextInReadingOrder(ZEngine::SceneObject& screen, ZEngine::EventSystem& events);
// Presses the focused button, or the main button when none on this screen has the focus.
void PressFocusOrMain(ZEngine::SceneObject& screen, ZEngine::EventSystem& events);

}  // namespace ScreenCommands
