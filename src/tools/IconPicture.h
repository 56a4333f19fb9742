// The program's icon as an SDL surface at any size, for the build-time icon tools. The picture is
// the scene's own art (scene/AppIcon); sizes are reached in halving or doubling steps, since one
// linear step across a factor of four skips pixels going down and shows them as blocks going up.
#pragma once

#include <SDL.h>

#include <memory>

namespace IconPicture {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// The icon's picture at its drawn size; empty (SDL_GetError says why) when SDL cannot make it.
Surface Picture();
// picture scaled to size x size; empty when SDL cannot.
Surface At(SDL_Surface* picture, int size);

}  // namespace IconPicture
