// GameScene: builds the game scene — camera, ground, character, pools, walls and effects,
// sounds, the in-run display and the screens — and wires every reference of the controller.
// Object names follow the scene contract (README), so tests and scripts can find them.
//
// Only regular and bonus tacos carry the "Taco" tag; the Taco Time shower does not, so no
// Taco Time starts the next and a player who stops playing meets a wall once it ends. Sending
// the shower back to its pool when Taco Time ends would also end it, but tacos would vanish in
// mid-air and the controller would do more than its rules say; the tag is scene data.
#pragma once

#include "engine/core/Scene.h"

class RunTape;
struct RunSession;

namespace GameScene {
// Fills an empty scene; its controller keeps what outlives the scene in session.
void Build(ZEngine::Scene& scene, RunSession& session);
// The scene builder of build index 0: it owns a new session, which every scene it builds (the
// first and each reload) shares. Its runs go on tape when one is given (it must outlive the
// builder); keepsTable false leaves the score table alone (a replay being checked); firstDay
// makes the first run the daily run of that day (YYYYMMDD).
ZEngine::Scene::Builder Builder(RunTape* tape = nullptr, bool keepsTable = true, unsigned firstDay = 0);
// One of the two ground tiles: it moves with the world, so its drawn motion shows how evenly
// the world is drawn moving.
inline constexpr const char* GroundTilePath = "Ground0";
}  // namespace GameScene
