// zandoro-web-icons OUTDIR: writes the icons a phone shows for the installed web page, as
// OUTDIR/icon-N.png at the sizes the manifest and the page name. The picture is the program's
// icon, drawn from the scene's art; built for the browser build and run there with node.
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "tools/IconPicture.h"

namespace {
// 192 and 512 for the manifest (home screen and splash), 180 for the page's touch icon.
constexpr int Sizes[] = {180, 192, 512};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zandoro-web-icons OUTDIR\n");
        return 2;
    }
    for (const int size : Sizes) {
        const std::string file = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        const IconPicture::Surface icon = IconPicture::At(size);
        if (!icon || IMG_SavePNG(icon.get(), file.c_str()) != 0) {
            std::fprintf(stderr, "zandoro-web-icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
