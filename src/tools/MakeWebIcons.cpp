// zandoro-web-icons OUTDIR: writes the icons a phone shows for the installed web page, as
// OUTDIR/icon-N.png at the sizes the manifest and the page name. The picture is the program's
// icon, drawn from the scene's art; built for the browser build and run there with node.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "scene/AppIcon.h"

using namespace ZEngine;

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// 192 and 512 for the manifest (home screen and splash), 180 for the page's touch icon.
constexpr int Sizes[] = {180, 192, 512};

Surface FromImage(const SpriteImage& image) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, image.Width(), image.Height(), 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return s;
    const auto& pixels = image.Pixels();
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels.data() + y * image.Width() * 4,
                    static_cast<std::size_t>(image.Width()) * 4);
    return s;
}

// Doubling steps keep the art's edges smooth: one linear step to four times the size shows the
// source's pixels as blocks.
Surface IconAt(SDL_Surface* picture, int size) {
    Surface current(SDL_ConvertSurface(picture, picture->format, 0));
    while (current && current->w * 2 <= size) {
        Surface larger(SDL_CreateRGBSurfaceWithFormat(0, current->w * 2, current->h * 2, 32, SDL_PIXELFORMAT_RGBA32));
        if (!larger || SDL_SoftStretchLinear(current.get(), nullptr, larger.get(), nullptr) != 0) return nullptr;
        current = std::move(larger);
    }
    if (!current || current->w == size) return current;
    Surface exact(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (!exact || SDL_SoftStretchLinear(current.get(), nullptr, exact.get(), nullptr) != 0) return nullptr;
    return exact;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zandoro-web-icons OUTDIR\n");
        return 2;
    }
    const Surface picture = FromImage(AppIcon::Picture());
    if (!picture) {
        std::fprintf(stderr, "zandoro-web-icons: %s\n", SDL_GetError());
        return 1;
    }
    for (const int size : Sizes) {
        const std::string file = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        const Surface icon = IconAt(picture.get(), size);
        if (!icon || IMG_SavePNG(icon.get(), file.c_str()) != 0) {
            std::fprintf(stderr, "zandoro-web-icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
