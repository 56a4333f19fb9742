// AppIcon: the program's icon for desktops and menus, made from the scene's own art: the runner
// jumping happily under the desert sun, on a rounded tile. Drawn once at Size pixels; the
// icon sizes a desktop wants are scaled from it when the game is built.
#pragma once

#include "engine/render/Sprite.h"

namespace AppIcon {
constexpr int Size = 128;

// The icon at Size × Size: opaque inside the rounded tile, transparent in its corners.
SpriteImage Picture();
}  // namespace AppIcon
