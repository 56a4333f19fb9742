/*
 * Draws rectangles, sprites and text through SDL, turning lower-left screen coordinates into SDL's
 * top-left ones. Clips form a stack: SetBaseClip sets its bottom, PushClip narrows it and PopClip
 * goes back, and ApplyClip hands the top one to SDL, so the draw calls do no clipping of their
 * own. Textures come from the renderer's cache; as several images can share an atlas page, tint
 * and alpha are set anew before each copy.
 */
#include "engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextTexture.h"

namespace ZEngine {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// SDL's y runs down from the top, so the upper edge becomes y: on a screen 720 high, y 100 with
// height 50 gives 570.
SDL_FRect ToSdl(const ScreenRect& r) {
    return {r.x, static_cast<float>(Screen::Height()) - (r.y + r.height), r.width, r.height};
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give size 0, not a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Painter::Painter(Renderer& renderer, SDL_Renderer* sdl) : Renderer_(renderer), Sdl_(sdl) {
    Clips_[0] = {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void Painter::SetBaseClip(const ScreenRect& rect) {
    // Drops clips an earlier overlay left pushed, as Renderer::DrawOverlays reuses one painter.
    Depth_ = 0;
    Overflow_ = 0;
    Clips_[0] = rect;
    ApplyClip();
}

void Painter::PushClip(const ScreenRect& rect) {
    if (Depth_ + 1 >= MaxClipDepth) {
        // Counted so that the matching PopClip undoes this push and not an outer clip.
        ++Overflow_;
        return;
    }
    Clips_[Depth_ + 1] = Intersect(Clips_[Depth_], rect);
    ++Depth_;
    ApplyClip();
}

void Painter::PopClip() {
    if (Overflow_ > 0) {
        --Overflow_;
        return;
    }
    if (Depth_ == 0) return;
    --Depth_;
    ApplyClip();
}

void Painter::ApplyClip() {
    const ScreenRect& c = Clips_[Depth_];
    const float top = static_cast<float>(Screen::Height()) - (c.y + c.height);
    const int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(top));
    // Both edges are rounded, not the width, so clips that share an edge meet without a gap: x
    // 10.4 with width 10.2 covers 10 to 21.
    const int x1 = static_cast<int>(std::lround(c.x + c.width)),
              y1 = static_cast<int>(std::lround(top + c.height));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(Sdl_, &r);
}

void Painter::FillRect(const ScreenRect& rect, Color color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) return;
    SDL_SetRenderDrawBlendMode(Sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(Sdl_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    const SDL_FRect r = ToSdl(rect);
    SDL_RenderFillRectF(Sdl_, &r);
}

void Painter::DrawRectOutline(const ScreenRect& rect, float t, Color color) {
    if (t <= 0.0f) return;
    // Capped at half the shorter side so opposite strips do not overlap: 10 by 4 with t 3 uses 2.
    t = std::min({t, rect.width * 0.5f, rect.height * 0.5f});
    FillRect({rect.x, rect.y, rect.width, t}, color);
    FillRect({rect.x, rect.y + rect.height - t, rect.width, t}, color);
    // The sides leave out the corners, which a translucent colour would otherwise blend twice.
    FillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, color);
    FillRect({rect.x + rect.width - t, rect.y + t, t, rect.height - 2 * t}, color);
}

void Painter::DrawSprite(const Sprite& sprite, const ScreenRect& rect, Color tint) {
    if (rect.width <= 0.0f || rect.height <= 0.0f || tint.a <= 0.0f) return;
    const Renderer::CachedTexture& cached = Renderer_.SpriteTexture(sprite, tint.a);
    SDL_Texture* texture = cached.texture;
    if (!texture) return;
    SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(texture, Byte(tint.a));
    const SDL_Rect whole{cached.x, cached.y, cached.imageWidth, cached.imageHeight};
    const SDL_FRect r = ToSdl(rect);
    SDL_RenderCopyF(Sdl_, texture, &whole, &r);
}

void Painter::DrawText(const TextTexture& text, Vec2 topLeft, Color color) {
    if (text.Text().empty() || color.a <= 0.0f) return;
    const Renderer::CachedTexture* cached = Renderer_.TextureFor(text);
    if (!cached) return;
    SDL_Texture* texture = cached->texture;
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
    // Text is never opaque; atlas pages are shared with opaque art drawn without blending.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect whole{cached->x, cached->y, cached->imageWidth, cached->imageHeight};
    // A whole-pixel corner and the image's own size keep texels on pixels, so text stays sharp.
    const SDL_FRect r{std::round(topLeft.x), std::round(static_cast<float>(Screen::Height()) - topLeft.y),
                      static_cast<float>(cached->imageWidth), static_cast<float>(cached->imageHeight)};
    SDL_RenderCopyF(Sdl_, texture, &whole, &r);
}

}  // namespace ZEngine
