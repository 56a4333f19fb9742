// GameScene: builds the game scene — camera, ground, character, pools, walls and effects,
// sounds, the in-run display and the screens — and wires every reference of the controller.
// Object names follow the scene contract (README), so tests and scripts can find them.
#pragma once

class Scene;

namespace GameScene {
// Fills an empty scene (the scene builder of build index 0).
void Build(Scene& scene);
// One of the two ground tiles: it moves with the world, so its drawn motion shows how evenly
// the world is drawn moving.
inline constexpr const char* GroundTilePath = "Ground0";
}  // namespace GameScene
