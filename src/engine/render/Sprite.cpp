/*
 * Rasterises shapes on the CPU into an RGBA byte picture and wraps such pictures as sprites, drawn
 * beforehand or on first need. Shape methods take the art's units, multiply them by the drawing
 * scale and the detail to reach texels, clip the shape's box to the picture and turn each texel's
 * coverage into a Blend, or a Cover where a solid colour simply replaces what was there. A sprite
 * made from a drawing function keeps that function until Image() runs it, once; DrawWaiting gets
 * queued sprites drawn ahead of need within a time budget. Sprite ids come from one shared
 * counter.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/LaterQueue.h"
#include "engine/render/Renderer.h"

namespace ZEngine {

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Rounds half up, as lround does for these non-negative values (start-up draws the art through
// here millions of times: lround's library call was a tenth of it).
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// Projects p onto the line through a and b and clamps the foot to the segment, so beyond an end
// the distance is to that end: for a (0,0), b (10,0) and p (13,4), t is 1.3, clamped to 1, and the
// result is 5. A segment of no length takes t = 0, which avoids dividing by zero and measures to
// a.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
    t = Clamp01(t);
    return (p - (a + ab * t)).Length();
}

// The pixels a shape in this box can touch, clipped to the image: columns x0 to x1 and rows
// y0 to y1, ends excluded.
struct Pixels {
    int x0, y0, x1, y1;
};
// Rounds outwards so that partly covered texels are included: x 2.3 and w 1.4 end at 3.7, giving
// columns 2 and 3 (x0 = 2, x1 = 4). A box wholly outside the image gives an end at or before its
// start, and the callers' loops then do nothing.
Pixels PixelBox(float x, float y, float w, float h, int width, int height) {
    return {std::max(0, static_cast<int>(std::floor(x))), std::max(0, static_cast<int>(std::floor(y))),
            std::min(width, static_cast<int>(std::ceil(x + w))),
            std::min(height, static_cast<int>(std::ceil(y + h)))};
}

// Shared by sprites and NextImageId, so that ids used as texture keys do not clash; atomic, so
// threads can draw ids at the same time.
std::atomic<std::uint64_t> nextSpriteId{1};

// Sprites made later, in the order they were made (the first scene's screens first).
LaterQueue<Sprite> waiting;

// A design-pixel edge in texels. Whole design pixels land on whole texels, so that shapes drawn
// side by side (the art fills columns one pixel wide) meet without a half-covered texel between
// them; fractional edges keep their anti-aliasing.
float EdgeTexel(float design, float detail) {
    // With detail 1.5, edge 3 lies at 4.5 and snaps to texel 5, while edge 2.5 stays at 3.75 and
    // gets a partly covered texel.
    const float texel = design * detail;
    return design == std::floor(design) ? std::round(texel) : texel;
}

}  // namespace

SpriteImage::SpriteImage(int width, int height) : SpriteImage(width, height, DrawingDetail_) {}

// Texel sizes are worked out from Width_, Height_ and Detail_, and the buffer from the texel
// sizes, so the class must declare these members in this order. The buffer starts as zeros, which
// is fully transparent. A width of 100 at detail 1.25 gives 125 texels.
SpriteImage::SpriteImage(int width, int height, float detail)
    : Width_(std::max(1, width)),
      Height_(std::max(1, height)),
      Detail_(std::isfinite(detail) ? std::clamp(detail, 1.0f, 4.0f) : 1.0f),
      TexelWidth_(std::max(1, static_cast<int>(std::lround(static_cast<float>(Width_) * Detail_)))),
      TexelHeight_(std::max(1, static_cast<int>(std::lround(static_cast<float>(Height_) * Detail_)))),
      Pixels_(static_cast<std::size_t>(TexelWidth_) * static_cast<std::size_t>(TexelHeight_) * 4, 0) {}

// Affects only images and deferred sprites created afterwards; existing ones keep the detail they
// were made with.
void SpriteImage::SetDrawingDetail(float detail) {
    DrawingDetail_ = std::isfinite(detail) ? std::clamp(detail, 1.0f, 4.0f) : 1.0f;
}

Color SpriteImage::GetTexel(int x, int y) const {
    if (x < 0 || y < 0 || x >= TexelWidth_ || y >= TexelHeight_) return Color::Clear();
    const std::uint8_t* p = &Pixels_[(static_cast<std::size_t>(y) * TexelWidth_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void SpriteImage::SetTexel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= TexelWidth_ || y >= TexelHeight_) return;
    std::uint8_t* p = &Pixels_[(static_cast<std::size_t>(y) * TexelWidth_ + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

// Reads only the first texel of the design pixel's block, so at a detail above 1 anti-aliasing in
// the block's other texels is not seen.
Color SpriteImage::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return Color::Clear();
    return GetTexel(static_cast<int>(std::floor(static_cast<float>(x) * Detail_)),
                    static_cast<int>(std::floor(static_cast<float>(y) * Detail_)));
}

void SpriteImage::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return;
    // Each block ends where the next begins, leaving neither gap nor overlap: at detail 1.5, pixel
    // 0 covers texel 0 and pixel 1 covers texels 1 and 2. The maximum in the loops guarantees at
    // least one texel.
    const auto edge = [this](int v) { return static_cast<int>(std::floor(static_cast<float>(v) * Detail_)); };
    for (int ty = edge(y); ty < std::max(edge(y) + 1, edge(y + 1)); ++ty)
        for (int tx = edge(x); tx < std::max(edge(x) + 1, edge(x + 1)); ++tx) SetTexel(tx, ty, color);
}

void SpriteImage::Clear(Color color) {
    for (int y = 0; y < TexelHeight_; ++y)
        for (int x = 0; x < TexelWidth_; ++x) SetTexel(x, y, color);
}

// Source-over blending with straight alpha: the stored colour is not multiplied by its alpha, so
// the weighted sum is divided by the resulting alpha. White at coverage 0.5 over opaque black
// gives 128 in each colour byte and alpha 255.
void SpriteImage::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= TexelWidth_ || y >= TexelHeight_) return;
    const float sa = Clamp01(c.a * coverage);
    // Besides saving work, this keeps oa above zero for the division in mix.
    if (sa <= 0.0f) return;
    std::uint8_t* p = &Pixels_[(static_cast<std::size_t>(y) * TexelWidth_ + x) * 4];
    if (sa >= 1.0f) {  // opaque: what was there does not show
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = 255;
        return;
    }
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    auto mix = [&](float s, std::uint8_t d) { return (s * sa + (d / 255.0f) * da * (1.0f - sa)) / oa; };
    p[0] = ToByte(mix(c.r, p[0]));
    p[1] = ToByte(mix(c.g, p[1]));
    p[2] = ToByte(mix(c.b, p[2]));
    p[3] = ToByte(oa);
}

void SpriteImage::FillRect(float x, float y, float w, float h, Color color) {
    x *= Scale_, y *= Scale_, w *= Scale_, h *= Scale_;
    if (w <= 0.0f || h <= 0.0f) return;
    const float left = EdgeTexel(x, Detail_), top = EdgeTexel(y, Detail_);
    // The size comes from the two snapped edges, not from scaling w and h, so neighbours share an
    // edge exactly. At detail 1.5, a column at x = 1 fills texel 2 and the one at x = 2 fills
    // texels 3 and 4.
    FillRectTexels(left, top, EdgeTexel(x + w, Detail_) - left, EdgeTexel(y + h, Detail_) - top, color);
}

void SpriteImage::FillRectTexels(float x, float y, float w, float h, Color color) {
    if (w <= 0.0f || h <= 0.0f) return;
    const auto [x0, y0, x1, y1] = PixelBox(x, y, w, h, TexelWidth_, TexelHeight_);
    const bool opaque = color.a >= 1.0f;
    const Texel solid{ToByte(color.r), ToByte(color.g), ToByte(color.b), 255};
    for (int py = y0; py < y1; ++py) {
        const float cy = std::min<float>(py + 1, y + h) - std::max<float>(py, y);
        for (int px = x0; px < x1; ++px) {
            // The overlap of the texel with the rectangle in x; multiplied by the overlap in y it
            // is the exact covered area. A rectangle from 1.25 to 3 gives texel 1 a share of 0.75
            // and texel 2 all of it.
            const float cx = std::min<float>(px + 1, x + w) - std::max<float>(px, x);
            const float coverage = Clamp01(cx) * Clamp01(cy);
            if (opaque && coverage >= 1.0f)
                Cover(px, py, solid);
            else
                Blend(px, py, color, coverage);
        }
    }
}

// What Blend writes for an opaque colour at full coverage, without its arithmetic: most of the
// art's texels are solid fills.
void SpriteImage::Cover(int x, int y, const Texel& texel) {
    // No bounds check here: x and y must already be clipped to the image, as PixelBox does for the
    // callers.
    std::memcpy(&Pixels_[(static_cast<std::size_t>(y) * TexelWidth_ + x) * 4], texel.data(), texel.size());
}

void SpriteImage::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (w <= 0.0f || h <= 0.0f) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    // Must come before the scaling below, because FillRect applies the drawing scale itself.
    if (radius <= 0.0f) return FillRect(x, y, w, h, color);
    // The drawing scale takes the art's units to design pixels, the detail those to texels.
    const float toTexels = Scale_ * Detail_;
    x *= toTexels;
    y *= toTexels;
    w *= toTexels;
    h *= toTexels;
    radius *= toTexels;
    const auto [x0, y0, x1, y1] = PixelBox(x, y, w, h, TexelWidth_, TexelHeight_);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float cx = px + 0.5f, cy = py + 0.5f;
            // Distance outside the rectangle shrunk by the radius.
            const float dx = std::max({x + radius - cx, 0.0f, cx - (x + w - radius)});
            const float dy = std::max({y + radius - cy, 0.0f, cy - (y + h - radius)});
            // Signed distance to the rounded outline near the edge, negative inside. Coverage 0.5
            // - d then ramps over one texel: a centre on the outline gets half, one half a texel
            // inside gets full colour, one half a texel outside gets none. The ellipse and the
            // line use the same ramp.
            const float d = std::sqrt(dx * dx + dy * dy) - radius;
            Blend(px, py, color, Clamp01(0.5f - d));
        }
    }
}

void SpriteImage::FillCircle(float cx, float cy, float radius, Color color) {
    if (radius <= 0.0f) return;
    FillEllipse(cx - radius, cy - radius, radius * 2.0f, radius * 2.0f, color);
}

void SpriteImage::FillEllipse(float x, float y, float w, float h, Color color) {
    const float toTexels = Scale_ * Detail_;
    FillEllipseTexels(x * toTexels, y * toTexels, w * toTexels, h * toTexels, color);
}

void SpriteImage::FillEllipseTexels(float x, float y, float w, float h, Color color) {
    if (w <= 0.0f || h <= 0.0f) return;
    const float rx = w * 0.5f, ry = h * 0.5f, cx = x + rx, cy = y + ry;
    const float scale = std::min(rx, ry);
    const auto [x0, y0, x1, y1] = PixelBox(x, y, w, h, TexelWidth_, TexelHeight_);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float nx = (px + 0.5f - cx) / rx, ny = (py + 0.5f - cy) / ry;
            // An approximate distance: the relative overshoot times the shorter half-axis. It is
            // exact for a circle; on an ellipse it runs short along the long axis, so with
            // half-axes 20 and 10 a point one texel beyond the long end counts as 0.5 away and the
            // edge there is softer.
            const float d = (std::sqrt(nx * nx + ny * ny) - 1.0f) * scale;
            Blend(px, py, color, Clamp01(0.5f - d));
        }
    }
}

// The outline closes itself with an edge from the last point to the first. Fewer than three points
// draw nothing, and where the outline crosses itself, doubly enclosed areas stay empty under the
// even-odd rule.
void SpriteImage::FillPolygon(std::span<const Vec2> given, Color color) {
    if (given.size() < 3) return;
    std::vector<Vec2> points(given.begin(), given.end());
    for (Vec2& p : points) p = p * (Scale_ * Detail_);
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(TexelWidth_, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(TexelHeight_, static_cast<int>(std::ceil(maxY)));
    // Coverage by 4x4 samples a pixel, even-odd: a sample is inside when an odd number of edge
    // crossings of its row lie to its right. A row's crossings do not depend on x, so they are
    // found once per row of samples and passed left to right (the scene's art is drawn at
    // start-up, and testing every edge for every sample made start-up slow).
    static constexpr float offsets[4] = {0.125f, 0.375f, 0.625f, 0.875f};
    std::vector<float> rows[4];
    // An edge crosses a row at most once, so this capacity is enough and the loops below do not
    // reallocate.
    for (auto& row : rows) row.reserve(points.size());
    for (int py = y0; py < y1; ++py) {
        std::size_t passed[4] = {};  // crossings of each row at or left of the sample
        for (int r = 0; r < 4; ++r) {
            const float y = py + offsets[r];
            std::vector<float>& row = rows[r];
            row.clear();
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vec2 a = points[i], b = points[j];
                // The strict comparison on both ends counts a corner lying exactly on the row for
                // only one side, so that crossings stay paired. Horizontal edges never pass the
                // test, which also keeps b.y - a.y from being zero.
                if ((a.y > y) != (b.y > y)) row.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            // The passed counters only move forward, so the crossings must be in ascending order.
            std::sort(row.begin(), row.end());
        }
        for (int px = x0; px < x1; ++px) {
            int hits = 0;
            for (int r = 0; r < 4; ++r) {
                const std::vector<float>& row = rows[r];
                for (float ox : offsets) {
                    const float x = px + ox;
                    while (passed[r] < row.size() && !(x < row[passed[r]])) ++passed[r];
                    // With crossings at 2 and 5, a sample at 3.125 has passed one and has one
                    // left, so it is inside; at 5.125 none is left and it is outside.
                    hits += (row.size() - passed[r]) % 2 == 1 ? 1 : 0;
                }
            }
            // 16 samples a texel: 4 hits give a coverage of 0.25.
            if (hits) Blend(px, py, color, hits / 16.0f);
        }
    }
}

void SpriteImage::DrawLine(Vec2 from, Vec2 to, float thickness, Color color) {
    from = {from.x * Scale_, from.y * Scale_}, to = {to.x * Scale_, to.y * Scale_}, thickness *= Scale_;
    if (thickness <= 0.0f) return;
    from = from * Detail_;
    to = to * Detail_;
    const float half = thickness * Detail_ * 0.5f;
    // The box grows by half the thickness plus one texel, to leave room for the soft edge.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(from.x, to.x) - half - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(from.y, to.y) - half - 1)));
    const int x1 = std::min(TexelWidth_, static_cast<int>(std::ceil(std::max(from.x, to.x) + half + 1)));
    const int y1 = std::min(TexelHeight_, static_cast<int>(std::ceil(std::max(from.y, to.y) + half + 1)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // Measuring to the segment, not to the endless line, gives round ends; equal end
            // points draw a disc.
            const float d = DistanceToSegment({px + 0.5f, py + 0.5f}, from, to) - half;
            Blend(px, py, color, Clamp01(0.5f - d));
        }
}

void SpriteImage::FillGradient(float x, float y, float w, float h, Color from, Color to, bool vertical) {
    x *= Scale_, y *= Scale_, w *= Scale_, h *= Scale_;
    if (w <= 0.0f || h <= 0.0f) return;
    // Snapped as in FillRect, so that a gradient meets rectangles beside it without a seam.
    const float left = EdgeTexel(x, Detail_), top = EdgeTexel(y, Detail_);
    w = EdgeTexel(x + w, Detail_) - left;
    h = EdgeTexel(y + h, Detail_) - top;
    x = left;
    y = top;
    const auto [x0, y0, x1, y1] = PixelBox(x, y, w, h, TexelWidth_, TexelHeight_);
    const auto at = [&](float t) {
        return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                     from.a + (to.a - from.a) * t};
    };
    for (int py = y0; py < y1; ++py) {
        const float cy = std::min<float>(py + 1, y + h) - std::max<float>(py, y);
        // A vertical gradient's row is one colour: its bytes are worked out once.
        const Color row = at(vertical ? Clamp01((py + 0.5f - y) / h) : 0.0f);
        const Texel solid{ToByte(row.r), ToByte(row.g), ToByte(row.b), 255};
        for (int px = x0; px < x1; ++px) {
            // The colour is taken at the texel's centre, so the end colours are approached but not
            // reached: across 4 texels t is 0.125, 0.375, 0.625 and 0.875.
            const Color c = vertical ? row : at(Clamp01((px + 0.5f - x) / w));
            const float cx = std::min<float>(px + 1, x + w) - std::max<float>(px, x);
            const float coverage = Clamp01(cx) * Clamp01(cy);
            if (vertical && c.a >= 1.0f && coverage >= 1.0f)
                Cover(px, py, solid);
            else
                Blend(px, py, c, coverage);
        }
    }
}

// Blends the source over this picture with its corner at design pixel (x, y); the drawing scale is
// not applied. Parts that fall outside are dropped by Blend.
void SpriteImage::Blit(const SpriteImage& source, int x, int y) {
    const int ox = static_cast<int>(std::lround(static_cast<float>(x) * Detail_));
    const int oy = static_cast<int>(std::lround(static_cast<float>(y) * Detail_));
    if (source.Detail_ == Detail_) {
        for (int sy = 0; sy < source.TexelHeight_; ++sy)
            for (int sx = 0; sx < source.TexelWidth_; ++sx)
                Blend(ox + sx, oy + sy, source.GetTexel(sx, sy), 1.0f);
        return;
    }
    // Nearest texel of the source for each texel it covers here.
    const float ratio = source.Detail_ / Detail_;
    // The source keeps its size in design pixels whatever its detail. From detail 1 to 2 the ratio
    // is 0.5, so texels 0 and 1 here both read source texel 0; from 2 to 1 the ratio is 2 and they
    // read texels 1 and 3.
    const int w = static_cast<int>(std::lround(static_cast<float>(source.Width_) * Detail_));
    const int h = static_cast<int>(std::lround(static_cast<float>(source.Height_) * Detail_));
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx)
            Blend(ox + tx, oy + ty,
                  source.GetTexel(static_cast<int>((static_cast<float>(tx) + 0.5f) * ratio),
                                  static_cast<int>((static_cast<float>(ty) + 0.5f) * ratio)),
                  1.0f);
}

// The sizes are read from Image_, since the parameter has been moved from; Image_ must therefore
// be declared before them. Drawn_ starts true because nothing is left to draw.
Sprite::Sprite(SpriteImage image, float pixelsPerUnit, Vec2 pivot)
    : Image_(std::move(image)),
      Drawn_(true),
      Width_(Image_->Width()),
      Height_(Image_->Height()),
      Detail_(Image_->Detail()),
      PixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      Pivot_(pivot),
      Id_(nextSpriteId++) {}

// Size and detail are fixed now, so WorldSize works before the drawing exists and a later
// SetDrawingDetail does not change this sprite.
Sprite::Sprite(int width, int height, Drawing draw, float pixelsPerUnit, Vec2 pivot)
    : Draw_(std::move(draw)),
      Width_(std::max(1, width)),
      Height_(std::max(1, height)),
      Detail_(SpriteImage::DrawingDetail()),
      PixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      Pivot_(pivot),
      Id_(nextSpriteId++) {}

Sprite::~Sprite() { Renderer::ReleaseImage(Id_); }

std::shared_ptr<const Sprite> Sprite::Make(SpriteImage image, float pixelsPerUnit, Vec2 pivot) {
    return std::make_shared<const Sprite>(std::move(image), pixelsPerUnit, pivot);
}

std::shared_ptr<const Sprite> Sprite::MakeLater(int width, int height, Drawing draw, float pixelsPerUnit,
                                                Vec2 pivot) {
    auto sprite = std::make_shared<const Sprite>(width, height, std::move(draw), pixelsPerUnit, pivot);
    waiting.Add(sprite);
    return sprite;
}

const SpriteImage& Sprite::Image() const {
    // Concurrent callers wait here until the one drawing is done. If Draw_ throws, the next call
    // tries again, which works because Draw_ is released only after the image is stored. Draw_
    // must not ask for this same sprite's image, as that would wait on itself.
    std::call_once(Drawing_, [this] {
        if (Image_) return;
        SpriteImage image(Width_, Height_, Detail_);
        Draw_(image);
        Image_.emplace(std::move(image));
        // Frees whatever the function captured; it is not needed again.
        Draw_ = nullptr;
        // Stored last, with release order, so that a thread which reads true with acquire order
        // also sees the finished image.
        Drawn_.store(true, std::memory_order_release);
    });
    return *Image_;
}

int Sprite::DrawWaiting(std::chrono::microseconds budget) {
    return waiting.Drain(budget, &Sprite::IsDrawn, &Sprite::Image);
}

// Uses design pixels, not texels, so the detail does not change the size in the world: 200 pixels
// at 100 per unit are 2 units. The constructors keep the divisor above zero.
Vec2 Sprite::WorldSize() const {
    return {static_cast<float>(Width_) / PixelsPerUnit_, static_cast<float>(Height_) / PixelsPerUnit_};
}

std::uint64_t Sprite::NextImageId() { return nextSpriteId++; }

}  // namespace ZEngine
