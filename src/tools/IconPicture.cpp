/*
 * Copies the icon drawn by AppIcon into an SDL surface that the caller owns; when SDL cannot make
 * the surface, the result is empty.
 */
#include "tools/IconPicture.h"

#include <cstring>

#include "gamescene/AppIcon.h"

namespace IconPicture {

Surface At(int size) {
    const ZEngine::SpriteImage image = AppIcon::Picture(size);
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, image.TexelWidth(), image.TexelHeight(), 32,
                                             SDL_PIXELFORMAT_RGBA32));
    if (!s) return s;
    const auto& pixels = image.Pixels();
    // Row by row, since SDL may pad a row and make pitch larger than width * 4.
    for (int y = 0; y < image.TexelHeight(); ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels.data() + y * image.TexelWidth() * 4,
                    static_cast<std::size_t>(image.TexelWidth()) * 4);
    return s;
}

}  // namespace IconPicture
