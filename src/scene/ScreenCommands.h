// ScreenCommands: what the keyboard and the gamepad both do to the game scene, in one place, so
// the two cannot drift apart.
#pragma once

class GameControl;

namespace ScreenCommands {

// A jump: a tap in the open sky, left of the buttons, taking the same path as a player's tap.
// Only while a run is updating and no screen is open.
void Jump(const GameControl& control);
// Closes the top screen when it is one a player may close (help, about, Twitter; the Twitter
// dialog through its own cancel). Returns false, doing nothing, for the start and game-over
// screens and when no screen is open.
bool CloseTopScreen(GameControl& control);
// Escape: closes the top screen, quits from the start and game-over screens, and pauses a
// running game when no screen is open.
void Escape(GameControl& control);

}  // namespace ScreenCommands
