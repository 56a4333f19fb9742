// The screen: the size in pixels of what the game is drawn into (the window's drawable area or
// the off-screen picture). Screen coordinates are pixels with the origin at the lower-left
// corner and y up, like the world; SDL's top-left pixel coordinates are converted where events
// come in and where pictures are drawn. The renderer keeps the size current; before any renderer
// exists it is the default 1280 × 720.
#pragma once

#include "engine/core/Vec2.h"

namespace ZEngine {

// A rectangle given by its lower-left corner and its size (normalised viewport or pixels).
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool operator==(const ScreenRect&) const = default;
};

class Screen {
  public:
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    static int Width() { return Width_; }
    static int Height() { return Height_; }
    // Converts between bottom-left screen pixels and top-left (SDL, image) pixels.
    static Vec2 FromTopLeft(Vec2 p) { return {p.x, static_cast<float>(Height_) - p.y}; }
    static Vec2 ToTopLeft(Vec2 p) { return {p.x, static_cast<float>(Height_) - p.y}; }
    // A point in window units from the top-left (what SDL's mouse events give) as a screen pixel.
    // On a high-DPI desktop the picture has more pixels than the window has units, so the point
    // is scaled by the picture's size over the window's; a window size below 1 counts as 1.
    static Vec2 FromWindow(Vec2 p, int windowWidth, int windowHeight) {
        const float sx = static_cast<float>(Width_) / static_cast<float>(windowWidth < 1 ? 1 : windowWidth);
        const float sy =
            static_cast<float>(Height_) / static_cast<float>(windowHeight < 1 ? 1 : windowHeight);
        return FromTopLeft({p.x * sx, p.y * sy});
    }

    // Engine internals: the renderer reports the size; values below 1 count as 1.
    static void SetSize(int width, int height) {
        Width_ = width < 1 ? 1 : width;
        Height_ = height < 1 ? 1 : height;
    }

    // The game asks for the mouse pointer to be hidden while the picture fills the screen (a
    // run in progress); in a window, or while false, the pointer shows. Applied once per frame.
    static void SetPointerHiddenInFullscreen(bool hidden) { PointerHiddenInFullscreen_ = hidden; }
    static bool PointerHiddenInFullscreen() { return PointerHiddenInFullscreen_; }

  private:
    static inline bool PointerHiddenInFullscreen_ = false;
    static inline int Width_ = DefaultWidth;
    static inline int Height_ = DefaultHeight;
};

}  // namespace ZEngine
