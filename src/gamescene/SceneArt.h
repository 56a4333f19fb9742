// SceneArt: every picture of the game scene, drawn in code at 64 pixels per world unit.
// Each sprite is drawn once per process and shared (a scene reload reuses them).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"

namespace SceneArt {
using SpritePtr = std::shared_ptr<const ZEngine::Sprite>;
using Frames = std::vector<SpritePtr>;

constexpr float PixelsPerUnit = 64.0f;

// The backdrop, far to near. Sky is stretched over the view; the strips are 24 units wide,
// repeat seamlessly side by side and have their pivot at the bottom centre.
SpritePtr Sky();
SpritePtr Sun();
SpritePtr FarMesas();
SpritePtr Clouds();
SpritePtr Hills();
SpritePtr GroundTile();  // 20 units wide: the width of the repeating ground

Frames CharacterRun();
Frames CharacterRunHappy();
SpritePtr CharacterJump();
SpritePtr CharacterJumpHappy();
Frames CharacterFlip();
Frames CharacterFireball();
Frames FireballFlames();  // the fire around the runner, drawn behind him on a child object
Frames CharacterDie();    // reeling back, then CharacterDead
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
// The pictures above drawn anew into im, for the program's icon at any size (im's drawing scale
// applies): the happy jump in its 64 x 84 frame, and a plain taco `width` wide at x, y.
void DrawHappyJump(ZEngine::SpriteImage& im);
void DrawPlainTaco(ZEngine::SpriteImage& im, float x, float y, float width);
SpritePtr TacoTimeTaco();

// Pictures for the help screen: a short piece of wall, and a taco floating over one.
SpritePtr WallPicture();
SpritePtr WallTacoPicture();

// Small pictures for buttons (drawn at their pixel size).
SpritePtr IconPause();
SpritePtr IconPlay();
SpritePtr IconMute();
SpritePtr IconUnmute();
SpritePtr IconHelp();
}  // namespace SceneArt
