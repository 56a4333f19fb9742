#include "gamescene/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "gamescene/SceneArt.h"

using namespace ZEngine;

namespace {

constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

constexpr float Corner = 26.0f;

// Keeps only what lies inside the rounded tile; the tile's edge is anti-aliased like the art.
void CutToTile(SpriteImage& picture, float scale) {
    SpriteImage tile(picture.Width(), picture.Height());
    tile.SetDrawScale(scale);
    tile.FillRoundedRect(0, 0, AppIcon::LayoutSize, AppIcon::LayoutSize, Corner, Color::White());
    for (int y = 0; y < picture.TexelHeight(); ++y)
        for (int x = 0; x < picture.TexelWidth(); ++x) {
            Color c = picture.GetTexel(x, y);
            c.a = std::min(c.a, tile.GetTexel(x, y).a);
            picture.SetTexel(x, y, c);
        }
}

// The game's sky, its sun at (x, y) and a strip of the sandy ground from groundTop down.
void DrawDesert(SpriteImage& icon, float sunX, float sunY, float sunRadius, float groundTop) {
    constexpr int L = AppIcon::LayoutSize;
    icon.FillGradient(0, 0, L, groundTop * 0.67f, Rgb(40, 96, 186), Rgb(86, 158, 226));
    icon.FillGradient(0, groundTop * 0.67f, L, groundTop * 0.33f + 1, Rgb(86, 158, 226), Rgb(250, 214, 160));
    // A soft glow of faint discs, then the sun's face, as in the scene.
    for (int i = 0; i < 12; ++i)
        icon.FillCircle(sunX, sunY, sunRadius * (2.2f - static_cast<float>(i) * 0.1f),
                        Rgb(255, 244, 200, 12));
    icon.FillCircle(sunX, sunY, sunRadius, Rgb(255, 236, 160));
    icon.FillCircle(sunX, sunY, sunRadius * 0.85f, Rgb(255, 248, 214));
    icon.FillRect(0, groundTop, L, L - groundTop, Rgb(214, 160, 92));
    icon.FillRect(0, groundTop, L, 3, Rgb(150, 100, 52));
}

// The runner jumping happily with a taco ahead of him, as the game throws them in.
void DrawRunnerScene(SpriteImage& icon, float scale) {
    DrawDesert(icon, 38, 26, 20, 104);
    SceneArt::DrawPlainTaco(icon, 74, 14, 44);
    // The runner's 64 x 84 frame, feet on the ground line.
    SpriteImage runner(static_cast<int>(64 * scale + 1), static_cast<int>(84 * scale + 1));
    runner.SetDrawScale(scale);
    SceneArt::DrawHappyJump(runner);
    icon.Blit(runner, static_cast<int>(std::lround(12 * scale)), static_cast<int>(std::lround(22 * scale)));
}

// One large taco under the sun: all a 16 or 24 pixel icon can show.
void DrawTacoScene(SpriteImage& icon) {
    DrawDesert(icon, 96, 30, 18, 100);
    SceneArt::DrawPlainTaco(icon, 10, 30, 108);
}

}  // namespace

SpriteImage AppIcon::Picture(int size) {
    size = std::max(1, size);
    // The size is the desktop's pixels: the icon is drawn one texel a pixel, whatever detail the
    // scene draws its art at.
    struct OneTexelAPixel {
        float detail = SpriteImage::DrawingDetail();
        OneTexelAPixel() { SpriteImage::SetDrawingDetail(1.0f); }
        ~OneTexelAPixel() { SpriteImage::SetDrawingDetail(detail); }
    } oneTexelAPixel;
    const float scale = static_cast<float>(size) / LayoutSize;
    SpriteImage icon(size, size);
    icon.SetDrawScale(scale);
    if (size < SimpleBelow)
        DrawTacoScene(icon);
    else
        DrawRunnerScene(icon, scale);
    CutToTile(icon, scale);
    return icon;
}
