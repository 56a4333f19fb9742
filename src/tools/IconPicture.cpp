#include "tools/IconPicture.h"

#include <cstring>

#include "scene/AppIcon.h"

namespace IconPicture {

namespace {

Surface Stretched(SDL_Surface* from, int size) {
    Surface to(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (to && SDL_SoftStretchLinear(from, nullptr, to.get(), nullptr) != 0) to.reset();
    return to;
}

}  // namespace

Surface Picture() {
    const ZEngine::SpriteImage& image = AppIcon::Picture();
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, image.TexelWidth(), image.TexelHeight(), 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return s;
    const auto& pixels = image.Pixels();
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels.data() + y * image.TexelWidth() * 4,
                    static_cast<std::size_t>(image.TexelWidth()) * 4);
    return s;
}

Surface At(SDL_Surface* picture, int size) {
    Surface current(SDL_ConvertSurface(picture, picture->format, 0));
    while (current && current->w / 2 >= size) current = Stretched(current.get(), current->w / 2);
    while (current && current->w * 2 <= size) current = Stretched(current.get(), current->w * 2);
    if (current && current->w != size) current = Stretched(current.get(), size);
    return current;
}

}  // namespace IconPicture
