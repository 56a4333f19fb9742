// Painter: the drawing operations that overlays (the UI) use during a frame. Rectangles and
// points are screen pixels with the origin at the lower-left corner. Every call is clipped to
// the current clip rectangle. A painter exists only inside Renderer::Render.
#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/Screen.h"
struct SDL_Renderer;

namespace ZEngine {

class Renderer;
class Sprite;
class TextTexture;

class Painter {
  public:
    Painter(Renderer& renderer, SDL_Renderer* sdl);

    // Fills a rectangle, blending by the colour's alpha.
    void FillRect(const ScreenRect& rect, Color color);
    // Draws a rectangle outline of this thickness in pixels, inside the rectangle.
    void DrawRectOutline(const ScreenRect& rect, float thickness, Color color);
    // Draws a sprite stretched over the rectangle, tinted.
    void DrawSprite(const Sprite& sprite, const ScreenRect& rect, Color tint);
    // Draws a text line with its top-left corner at topLeft (screen pixels, lower-left origin).
    void DrawText(const TextTexture& text, Vec2 topLeft, Color color);
    // Limits drawing to the rectangle intersected with the current camera viewport.
    void PushClip(const ScreenRect& rect);
    // Restores the clip that was current before the matching PushClip.
    void PopClip();
    // The clip rectangle now in force.
    ScreenRect Clip() const { return Clips_[Depth_]; }

    // Engine internals: the base clip of the camera being drawn.
    void SetBaseClip(const ScreenRect& rect);

  private:
    void ApplyClip();

    static constexpr int MaxClipDepth = 16;
    Renderer& Renderer_;
    SDL_Renderer* Sdl_;
    ScreenRect Clips_[MaxClipDepth];
    int Depth_ = 0;
    int Overflow_ = 0;  // pushes beyond MaxClipDepth, ignored
};

}  // namespace ZEngine
