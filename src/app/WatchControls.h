// WatchControls: the on-screen controls of a replay being watched, for a player with no
// keyboard (a phone): pause and go on, double and normal speed, leave. A column at the left
// edge, clear of the screens' panels, drawn over them so that Leave stays at hand on the
// replay's game-over screen; each button as tall as the screens' buttons.
#pragma once

#include "engine/core/Scene.h"

class ReplayWatch;

namespace WatchControls {
// Adds the controls to a scene built for watch (watch must outlive the scene).
void Build(ZEngine::Scene& scene, ReplayWatch& watch);
}  // namespace WatchControls

// The game scene played from watch's tape, with the controls over it (watch must outlive it).
ZEngine::Scene::Builder WatchScene(ReplayWatch& watch);
