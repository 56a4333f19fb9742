// GameScene: builds the game scene — camera, ground, character, pools, walls and effects,
// sounds, the in-run display and the screens — and wires every reference of the controller.
// Object names follow the scene contract (README), so tests and scripts can find them.
//
// Only regular and bonus tacos carry the "Taco" tag; the Taco Time shower does not, so no
// Taco Time starts the next and a player who stops playing meets a wall once it ends. Sending
// the shower back to its pool when Taco Time ends would also end it, but tacos would vanish in
// mid-air and the controller would do more than its rules say; the tag is scene data.
#pragma once

class Scene;

namespace GameScene {
// Fills an empty scene (the scene builder of build index 0).
void Build(Scene& scene);
}  // namespace GameScene
