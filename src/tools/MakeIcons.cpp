// zandoro-make-icons OUTDIR: writes the program's icon at the sizes desktops look for, as
// OUTDIR/hicolor/NxN/apps/zandoro.png. Run by the build; the icon comes from the scene's art.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "scene/AppIcon.h"

using namespace ZEngine;

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 256};

Surface FromImage(const SpriteImage& image) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, image.Width(), image.Height(), 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return s;
    const auto& pixels = image.Pixels();
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels.data() + y * image.Width() * 4,
                    static_cast<std::size_t>(image.Width()) * 4);
    return s;
}

Surface Scaled(SDL_Surface* from, int size) {
    Surface to(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (to && SDL_SoftStretchLinear(from, nullptr, to.get(), nullptr) != 0) to.reset();
    return to;
}

// Halving steps keep small sizes crisp: one linear step from 128 to 16 would skip most pixels.
Surface IconAt(SDL_Surface* picture, int size) {
    Surface current = Scaled(picture, picture->w);
    while (current && current->w / 2 >= size) current = Scaled(current.get(), current->w / 2);
    if (current && current->w != size) current = Scaled(current.get(), size);
    return current;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zandoro-make-icons OUTDIR\n");
        return 2;
    }
    const Surface picture = FromImage(AppIcon::Picture());
    if (!picture) {
        std::fprintf(stderr, "zandoro-make-icons: %s\n", SDL_GetError());
        return 1;
    }
    for (const int size : Sizes) {
        const std::string dir = std::string(argv[1]) + "/hicolor/" + std::to_string(size) + "x" +
                                std::to_string(size) + "/apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const Surface icon = IconAt(picture.get(), size);
        if (error || !icon || IMG_SavePNG(icon.get(), (dir + "/zandoro.png").c_str()) != 0) {
            std::fprintf(stderr, "zandoro-make-icons: cannot write the %dx%d icon in %s: %s\n", size, size,
                         dir.c_str(), error ? error.message().c_str() : SDL_GetError());
            return 1;
        }
    }
    return 0;
}
