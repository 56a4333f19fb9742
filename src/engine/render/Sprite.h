// Sprite: an image made in code, with the scale (pixels per world unit) and the pivot that place
// it in the world. Every picture in this game is drawn in code with SpriteImage, wrapped in a
// Sprite once and shared as std::shared_ptr<const Sprite>; the renderer makes its texture the
// first time it is drawn and keeps it while the sprite lives. A sprite may be made before its
// picture is drawn (MakeLater): a scene holds far more art than its first screen shows, and
// drawing it all before that screen made the start slow.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Vec2.h"

namespace ZEngine {

// An RGBA pixel grid with a few drawing tools. Pixel (0, 0) is the top-left corner, y grows
// downwards (image order). Shapes are drawn with "over" blending onto what is there and clipped
// to the image; coordinates are in pixels and may be fractional. A drawing scale other than 1
// multiplies every shape's coordinates and sizes, so that art laid out for one size is drawn
// anew, sharp, at another; Blit, SetPixel and GetPixel stay in pixels.
// The art is drawn in pixels of its own design size, but stored at the drawing detail in force
// when the image is made: at detail 2 each pixel is 2 x 2 texels, so a screen that shows the art
// larger gets it drawn at its own resolution rather than stretched. Width() and Height() are the
// design size; the texels are what a renderer uploads.
class SpriteImage {
  public:
    // A fully transparent image of this design size, at the current drawing detail; sizes
    // below 1 count as 1.
    SpriteImage(int width, int height);
    // The same at a given detail (clamped as SetDrawingDetail clamps it).
    SpriteImage(int width, int height, float detail);

    // Texels per design pixel for images made from now on (clamped to 1..4; 1 at start).
    static void SetDrawingDetail(float detail);
    static float DrawingDetail() { return DrawingDetail_; }

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    float Detail() const { return Detail_; }
    int TexelWidth() const { return TexelWidth_; }
    int TexelHeight() const { return TexelHeight_; }
    // Texels in rows from the top, 4 bytes each: R, G, B, A (straight alpha).
    const std::vector<std::uint8_t>& Pixels() const { return Pixels_; }

    // The pixel at (x, y) (its first texel); transparent black outside the image.
    Color GetPixel(int x, int y) const;
    // Replaces the pixel at (x, y), all its texels (no blending); ignored outside the image.
    void SetPixel(int x, int y, Color color);
    // The same for one texel, for work done at the stored resolution.
    Color GetTexel(int x, int y) const;
    void SetTexel(int x, int y, Color color);
    // Replaces every pixel.
    void Clear(Color color = Color::Clear());
    // Pixels per unit of the shapes drawn from now on (1: pixels); must be above 0.
    void SetDrawScale(float scale) {
        assert(scale > 0.0f);
        Scale_ = scale;
    }
    // Fills the rectangle [x, x+w) × [y, y+h).
    void FillRect(float x, float y, float w, float h, Color color);
    // Fills a rectangle with its corners rounded by radius.
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color color);
    // Fills the disc of this centre and radius (anti-aliased edge).
    void FillCircle(float cx, float cy, float radius, Color color);
    // Fills the ellipse inside the box [x, x+w) × [y, y+h).
    void FillEllipse(float x, float y, float w, float h, Color color);
    // Fills a simple polygon (even-odd rule) given by its corners in order.
    void FillPolygon(std::span<const Vec2> points, Color color);
    // Draws a line of this thickness with round ends.
    void DrawLine(Vec2 from, Vec2 to, float thickness, Color color);
    // Fills the rectangle with a gradient from `from` to `to`, top to bottom (vertical) or left
    // to right.
    void FillGradient(float x, float y, float w, float h, Color from, Color to, bool vertical = true);
    // Draws another image with its top-left corner at (x, y), blended over (resampled to this
    // image's detail if the two differ).
    void Blit(const SpriteImage& source, int x, int y);

  private:
    // Texel coordinates, below: blends onto one texel; fills given in texels.
    void Blend(int x, int y, Color color, float coverage);
    // Replaces a texel inside the image with these bytes.
    using Texel = std::array<std::uint8_t, 4>;
    void Cover(int x, int y, const Texel& texel);
    void FillRectTexels(float x, float y, float w, float h, Color color);
    void FillEllipseTexels(float x, float y, float w, float h, Color color);

    static inline float DrawingDetail_ = 1.0f;
    int Width_;
    int Height_;
    float Detail_;
    int TexelWidth_;
    int TexelHeight_;
    std::vector<std::uint8_t> Pixels_;
    float Scale_ = 1.0f;  // the drawing scale
};

class Sprite {
  public:
    // pixelsPerUnit: image pixels per world unit (values <= 0 count as 100).
    // pivot: the point placed at the object's position, normalised over the image with (0, 0)
    // the bottom-left corner and (1, 1) the top-right; (0.5, 0.5) is the centre.
    explicit Sprite(SpriteImage image, float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});
    using Drawing = std::function<void(SpriteImage&)>;
    // A sprite of this design size whose picture is drawn the first time it is needed (Image(),
    // or DrawWaiting), into an image at the drawing detail in force now.
    Sprite(int width, int height, Drawing draw, float pixelsPerUnit, Vec2 pivot);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    // Lets every renderer free the texture made from it.
    ~Sprite();

    // Convenience: the shared, immutable form every renderer takes.
    static std::shared_ptr<const Sprite> Make(SpriteImage image, float pixelsPerUnit = 100.0f,
                                              Vec2 pivot = {0.5f, 0.5f});
    static std::shared_ptr<const Sprite> MakeLater(int width, int height, Drawing draw,
                                                   float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});
    // Draws the pictures of sprites made later that nothing has needed yet, oldest first, until
    // `budget` is spent (at least one). Returns how many it drew; 0 when none waits.
    static int DrawWaiting(std::chrono::microseconds budget);

    // The picture, drawn now if it was made later and not drawn yet.
    const SpriteImage& Image() const;
    bool IsDrawn() const { return Drawn_.load(std::memory_order_acquire); }
    float PixelsPerUnit() const { return PixelsPerUnit_; }
    Vec2 Pivot() const { return Pivot_; }
    // Width and height in world units at scale 1 (from the design size: the detail it is
    // stored at changes only its sharpness).
    Vec2 WorldSize() const;
    // Identifies the sprite for the renderer's texture cache (unique for the program's life).
    std::uint64_t Id() const { return Id_; }
    // A fresh id from the same sequence, for other cached images (text).
    static std::uint64_t NextImageId();

  private:
    mutable std::optional<SpriteImage> Image_;
    mutable Drawing Draw_;  // the picture of a sprite made later, until it is drawn
    mutable std::once_flag Drawing_;
    mutable std::atomic<bool> Drawn_{false};
    int Width_;  // the design size, known before the picture is drawn
    int Height_;
    float Detail_;
    float PixelsPerUnit_;
    Vec2 Pivot_;
    std::uint64_t Id_;
};

}  // namespace ZEngine
