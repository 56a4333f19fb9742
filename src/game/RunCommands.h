// RunCommands: the player's commands to the run, the one set that the keyboard, the gamepad and
// the pointer (the run's buttons and the paused overlay) all call, so that no two of them can
// drift apart. A tap outside the controls is the pointer's jump; the character takes it itself
// (PointerTap). Each command states when it does nothing; none of them fails.
#pragma once

#include "engine/core/Component.h"

namespace ZEngine {
class SceneObject;
}
class Character;
class GameControl;
class ScreenFlow;

class RunCommands : public ZEngine::Component {
  public:
    // --- Parts, set by the scene (checked when it is built) ---
    GameControl* Run = nullptr;
    ScreenFlow* Screens = nullptr;
    Character* Player = nullptr;

    // The character's own jump, the one a tap reaches, in the same frame. Only while no screen
    // is open (the character itself takes it only while the run updates).
    void Jump();
    // The pause and play buttons: toggles the pause (outside a run it only ever unpauses).
    void TogglePause();
    // P or the pad's Start: toggles the pause of a run in progress; nothing outside a run.
    void TogglePauseInRun();
    // Return, or a tap on the paused overlay: goes on with a paused run; nothing otherwise.
    void Resume();
    void Mute();
    void Unmute();
    // M: mutes, or unmutes a muted game.
    void ToggleMute();
    // The help button: pauses a run in progress and opens the help screen.
    void OpenHelp();
    // Closes the top screen when it is one a player may close (help, about, Twitter; the
    // Twitter dialog through its own cancel), and lets go of the focus. Returns false, doing
    // nothing, for the start and game-over screens and when no screen is open.
    bool CloseTopScreen();
    // Escape: closes the top screen, quits from the start and game-over screens (only where the
    // program may quit: in a browser it does nothing there), and pauses a running game when no
    // screen is open.
    void Escape();

    // The screen shown, or nullptr when none is open.
    ZEngine::SceneObject* OpenScreen() const;
    // The name of the first part the scene left out, or nullptr.
    const char* FirstMissing() const;
};
