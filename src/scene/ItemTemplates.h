// ItemTemplates: the templates the pools make their objects from — the five ingredients, the
// tacos, the Taco Time tacos, walls, bonus wall tacos and score pop-up texts.
#pragma once

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"

namespace ItemTemplates {
// A collectible thrown in from the upper right; tagged "Taco" when it starts Taco Time. The
// Taco Time tacos are not tagged, so Taco Time always ends (see GameScene's pools).
Scene::Template Target(std::shared_ptr<const Sprite> sprite, int points, bool taco);
Scene::Template Wall();
Scene::Template WallTaco(int points);
Scene::Template ScoreText();
}  // namespace ItemTemplates
