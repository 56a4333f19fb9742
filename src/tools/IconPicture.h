// The program's icon as an SDL surface, for the build-time icon tools: the scene's own art
// (gamescene/AppIcon), drawn at the size asked for.
#pragma once

#include <SDL.h>

#include <memory>

namespace IconPicture {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// The icon drawn at size x size; empty (SDL_GetError says why) when SDL cannot make it.
Surface At(int size);

}  // namespace IconPicture
