// GameScene: builds the game scene — camera, ground, character, pools, walls and effects,
// sounds, the in-run display and the screens — and wires every reference of the controller.
// Object names follow the scene contract (README), so tests and scripts can find them.
#pragma once

#include "engine/core/Scene.h"

struct RunSession;

namespace GameScene {
// Fills an empty scene; its controller keeps what outlives the scene in session.
void Build(Scene& scene, RunSession& session);
// The scene builder of build index 0: it owns a new session, which every scene it builds (the
// first and each reload) shares.
Scene::Builder Builder();
}  // namespace GameScene
