// zandoro-make-icons OUTDIR: writes the program's icon at the sizes desktops look for, as
// OUTDIR/hicolor/NxN/apps/zandoro.png. Run by the build; the icon is drawn from the scene's art
// at each size.
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/IconPicture.h"

namespace {
constexpr int Sizes[] = {16, 24, 32, 48, 64, 128, 256};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zandoro-make-icons OUTDIR\n");
        return 2;
    }
    for (const int size : Sizes) {
        const std::string dir =
            std::string(argv[1]) + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        const IconPicture::Surface icon = IconPicture::At(size);
        if (error || !icon || IMG_SavePNG(icon.get(), (dir + "/zandoro.png").c_str()) != 0) {
            std::fprintf(stderr, "zandoro-make-icons: cannot write the %dx%d icon in %s: %s\n", size, size,
                         dir.c_str(), error ? error.message().c_str() : SDL_GetError());
            return 1;
        }
    }
    return 0;
}
