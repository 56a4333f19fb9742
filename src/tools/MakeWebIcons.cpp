// zandoro-web-icons OUTDIR: writes the icons a phone shows for the installed web page, as
// OUTDIR/icon-N.png at the sizes the manifest and the page name. The picture is the program's
// icon, drawn from the scene's art; built for the browser build and run there with node. The
// maskable icon (icon-maskable-512.png) is the picture shrunk into the circle a phone may cut it
// to, on its own sky and ground continued to the tile's edges.
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/IconPicture.h"

namespace {
// 192 and 512 for the manifest (home screen and splash), 180 for the page's touch icon.
constexpr int Sizes[] = {180, 192, 512};
constexpr int MaskableSize = 512;
// The square inside the safe circle (80% of the tile across) is 0.8 / sqrt(2) of the tile wide.
constexpr double MaskablePictureShare = 0.56;

std::uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

// Each row of tile takes the colour of the picture's left side at that height, a little inside
// its rounded corners: only sky and ground are there, so they go on to the tile's edges.
void ContinueEdges(SDL_Surface* tile, const SDL_Surface* picture, int offset) {
    const int inset = picture->w / 10;
    auto* out = static_cast<std::uint32_t*>(tile->pixels);
    for (int y = 0; y < tile->h; ++y) {
        const std::uint32_t colour =
            PixelAt(picture, inset, std::clamp(y - offset, inset, picture->h - 1 - inset)) |
            tile->format->Amask;
        std::fill_n(out + y * (tile->pitch / 4), tile->w, colour);
    }
}

// Lays the picture over the tile at offset, its alpha fading out towards its edges so that it
// melts into the continued sky; the tile stays opaque.
void BlendFeathered(SDL_Surface* tile, const SDL_Surface* picture, int offset) {
    const int feather = picture->w / 8;
    auto* out = static_cast<std::uint32_t*>(tile->pixels);
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const int edge = std::min({x, y, picture->w - 1 - x, picture->h - 1 - y});
            Uint8 r, g, b, a, dr, dg, db, da;
            SDL_GetRGBA(PixelAt(picture, x, y), picture->format, &r, &g, &b, &a);
            std::uint32_t& d = out[(y + offset) * (tile->pitch / 4) + x + offset];
            SDL_GetRGBA(d, tile->format, &dr, &dg, &db, &da);
            const float k =
                a / 255.0f * std::min(1.0f, static_cast<float>(edge) / static_cast<float>(feather));
            auto mix = [k](Uint8 top, Uint8 below) {
                return static_cast<Uint8>(top * k + below * (1.0f - k) + 0.5f);
            };
            d = SDL_MapRGBA(tile->format, mix(r, dr), mix(g, dg), mix(b, db), 255);
        }
    }
}

IconPicture::Surface Maskable() {
    const int side = static_cast<int>(MaskableSize * MaskablePictureShare);
    IconPicture::Surface small = IconPicture::At(side);
    if (!small) return nullptr;
    IconPicture::Surface rgba(SDL_ConvertSurfaceFormat(small.get(), SDL_PIXELFORMAT_RGBA32, 0));
    IconPicture::Surface tile(
        SDL_CreateRGBSurfaceWithFormat(0, MaskableSize, MaskableSize, 32, SDL_PIXELFORMAT_RGBA32));
    if (!rgba || !tile) return nullptr;
    const int offset = (MaskableSize - side) / 2;
    ContinueEdges(tile.get(), rgba.get(), offset);
    BlendFeathered(tile.get(), rgba.get(), offset);
    return tile;
}

bool Save(const IconPicture::Surface& icon, const std::string& file) {
    if (icon && IMG_SavePNG(icon.get(), file.c_str()) == 0) return true;
    std::fprintf(stderr, "zandoro-web-icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zandoro-web-icons OUTDIR\n");
        return 2;
    }
    for (const int size : Sizes) {
        const std::string file = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (!Save(IconPicture::At(size), file)) return 1;
    }
    const std::string maskable =
        std::string(argv[1]) + "/icon-maskable-" + std::to_string(MaskableSize) + ".png";
    return Save(Maskable(), maskable) ? 0 : 1;
}
