// Starts a run of the game's own scene the way a player does: the start screen's play button,
// so that the screen is gone and taps reach the game.
#pragma once

#include "../game/RealGameScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace gametest {
inline void PressPlay(RealGameScene& scene) {
    ZEngine::EventSystem::Current()->Click(
        *scene.engine->GetScene().Find("StartScreen/PlayButton")->GetComponent<ZEngine::Button>());
}
}  // namespace gametest
