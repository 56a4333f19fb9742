// ItemTemplates: the templates the pools make their objects from — the five ingredients, the
// tacos, the Taco Time tacos, walls, bonus wall tacos and score pop-up texts.
#pragma once

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"

class RunView;

// Each object made reads the given run, which must outlive it (the scene's controller does).
namespace ItemTemplates {
// A collectible thrown in from the upper right; tagged "Taco" when it starts Taco Time. The
// Taco Time tacos are not tagged, so Taco Time always ends (see GameScene's pools).
ZEngine::Scene::Template Target(std::shared_ptr<const ZEngine::Sprite> sprite, int points, bool taco,
                                RunView& run);
ZEngine::Scene::Template Wall(RunView& run);
ZEngine::Scene::Template WallTaco(int points, RunView& run);
ZEngine::Scene::Template ScoreText(RunView& run);
}  // namespace ItemTemplates
