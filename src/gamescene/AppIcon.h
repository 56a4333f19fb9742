// AppIcon: the program's icon for desktops and menus, made from the scene's own art and drawn
// anew at each size a desktop asks for, never scaled from another. From SimpleBelow pixels up it
// is the runner jumping happily under the desert sun with a taco ahead; below that, where a
// runner would be a smudge, it is one large taco under the sun. Both are laid out on a 128-unit
// rounded tile and lie wholly inside it.
#pragma once

#include "engine/render/Sprite.h"

namespace AppIcon {
constexpr int LayoutSize = 128;  // the tile's size in layout units
constexpr int SimpleBelow = 48;  // sizes under this get the simple picture

// The icon at size x size pixels (at least 1): opaque inside the rounded tile, transparent in
// its corners.
ZEngine::SpriteImage Picture(int size);
}  // namespace AppIcon
