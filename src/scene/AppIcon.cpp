#include "scene/AppIcon.h"

#include <algorithm>

#include "scene/SceneArt.h"

using namespace ZEngine;

namespace {

constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

constexpr float Corner = 26.0f;

// Keeps only what lies inside the rounded tile; the tile's edge is anti-aliased like the art.
void CutToTile(SpriteImage& picture) {
    SpriteImage tile(AppIcon::Size, AppIcon::Size);
    tile.FillRoundedRect(0, 0, AppIcon::Size, AppIcon::Size, Corner, Color::White());
    for (int y = 0; y < picture.TexelHeight(); ++y)
        for (int x = 0; x < picture.TexelWidth(); ++x) {
            Color c = picture.GetTexel(x, y);
            c.a = std::min(c.a, tile.GetTexel(x, y).a);
            picture.SetTexel(x, y, c);
        }
}

}  // namespace

SpriteImage AppIcon::Picture() {
    SpriteImage icon(Size, Size);
    // The game's sky, its sun and a strip of the sandy ground.
    icon.FillGradient(0, 0, Size, 70, Rgb(40, 96, 186), Rgb(86, 158, 226));
    icon.FillGradient(0, 70, Size, 34, Rgb(86, 158, 226), Rgb(250, 214, 160));
    icon.Blit(SceneArt::Sun()->Image(), 22, -70);
    icon.FillRect(0, 104, Size, 24, Rgb(214, 160, 92));
    icon.FillRect(0, 104, Size, 3, Rgb(150, 100, 52));
    // A taco in the air ahead of the runner, as the game throws them in.
    icon.Blit(SceneArt::Taco()->Image(), 78, 6);
    const SpriteImage& runner = SceneArt::CharacterJumpHappy()->Image();
    icon.Blit(runner, 14, 106 - runner.Height());
    CutToTile(icon);
    return icon;
}
