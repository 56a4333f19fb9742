// SceneArt: every picture of the game scene, drawn in code at 64 pixels per world unit.
// Each sprite is drawn once per process and shared (a scene reload reuses them).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace SceneArt {
using SpritePtr = std::shared_ptr<const Sprite>;
using Frames = std::vector<SpritePtr>;

constexpr float PixelsPerUnit = 64.0f;

SpritePtr Sky();
SpritePtr Hills();
SpritePtr GroundTile();  // 20 units wide: the width of the repeating ground

Frames CharacterRun();
Frames CharacterRunHappy();
SpritePtr CharacterJump();
SpritePtr CharacterJumpHappy();
Frames CharacterFlip();
Frames CharacterFireball();
SpritePtr CharacterDead();

SpritePtr Wall();
SpritePtr Tell();
Frames Explosion();
Frames Dust();
Frames Confusion();

SpritePtr Lettuce();
SpritePtr Tomato();
SpritePtr Pepper();
SpritePtr HotSauce();
SpritePtr Cheese();
SpritePtr Taco();
SpritePtr TacoTimeTaco();

// Small pictures for buttons (drawn at their pixel size).
SpritePtr IconPause();
SpritePtr IconPlay();
SpritePtr IconMute();
SpritePtr IconUnmute();
SpritePtr IconHelp();
}  // namespace SceneArt
