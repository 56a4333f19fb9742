#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Sprite.h"

using namespace ZEngine;

namespace {

constexpr Color red{1, 0, 0, 1};

float Alpha(const SpriteImage& image, int x, int y) { return image.GetPixel(x, y).a; }

}  // namespace

TEST(RenderSpriteImage, ShapesCoverTheirPixelsAndNothingElse) {
    SpriteImage image(20, 20);
    image.FillRect(2, 2, 4, 3, red);
    EXPECT_EQ(image.GetPixel(2, 2), red);
    EXPECT_EQ(image.GetPixel(5, 4), red);
    EXPECT_EQ(Alpha(image, 6, 4), 0.0f);
    EXPECT_EQ(Alpha(image, 5, 5), 0.0f);

    SpriteImage circle(20, 20);
    circle.FillCircle(10, 10, 5, red);
    EXPECT_EQ(Alpha(circle, 10, 10), 1.0f);
    EXPECT_EQ(Alpha(circle, 10, 16), 0.0f);
    EXPECT_EQ(Alpha(circle, 14, 14), 0.0f);    // outside the disc, inside its box
    const float edge = Alpha(circle, 14, 10);  // the edge is partly covered
    EXPECT_GT(edge, 0.0f);
    EXPECT_LE(edge, 1.0f);

    // A triangle with its right angle at the top-left.
    SpriteImage triangle(20, 20);
    const std::vector<Vec2> corners{{0, 0}, {20, 0}, {0, 20}};
    triangle.FillPolygon(corners, red);
    EXPECT_EQ(Alpha(triangle, 2, 2), 1.0f);
    EXPECT_EQ(Alpha(triangle, 17, 17), 0.0f);

    SpriteImage line(20, 20);
    line.DrawLine({2, 10}, {18, 10}, 2, red);
    EXPECT_EQ(Alpha(line, 10, 10), 1.0f);
    EXPECT_EQ(Alpha(line, 10, 14), 0.0f);
}

TEST(RenderSpriteImage, BlendingGradientsAndClipping) {
    SpriteImage image(4, 4);
    image.Clear({0, 0, 1, 1});
    image.FillRect(0, 0, 4, 4, {1, 0, 0, 0.5f});  // half red over opaque blue
    const Color mixed = image.GetPixel(1, 1);
    EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
    EXPECT_EQ(mixed.a, 1.0f);

    SpriteImage gradient(1, 10);
    gradient.FillGradient(0, 0, 1, 10, Color::Black(), Color::White());
    EXPECT_LT(gradient.GetPixel(0, 0).r, 0.1f);
    EXPECT_GT(gradient.GetPixel(0, 9).r, 0.9f);
    EXPECT_LT(gradient.GetPixel(0, 4).r, gradient.GetPixel(0, 5).r);

    // Drawing off the image is clipped, not an error.
    image.FillRect(-10, -10, 5, 5, red);
    image.FillCircle(100, 100, 5, red);
    image.SetPixel(-1, 0, red);
    EXPECT_EQ(image.GetPixel(-1, 0), Color::Clear());
    EXPECT_EQ(SpriteImage(0, -3).Width(), 1);
}

TEST(RenderSpriteImage, SpriteSizeAndIds) {
    auto a = Sprite::Make(SpriteImage(200, 50), 100.0f, {0.5f, 0.0f});
    auto b = Sprite::Make(SpriteImage(10, 10), -1.0f);  // falls back to 100 per unit
    EXPECT_EQ(a->WorldSize(), (Vec2{2.0f, 0.5f}));
    EXPECT_EQ(b->PixelsPerUnit(), 100.0f);
    EXPECT_NE(a->Id(), b->Id());
    EXPECT_EQ(a->Pivot(), (Vec2{0.5f, 0.0f}));
}

// A drawing scale draws the same shapes anew at that many pixels per unit: every shape, once
// (a rounded rectangle or a circle handing on to another shape must not scale twice).
TEST(RenderSpriteImage, DrawScaleDrawsEachShapeAtThatSize) {
    const Vec2 triangle[] = {{2, 2}, {9, 3}, {4, 9}};
    const auto draw = [&](SpriteImage& im, float k) {
        im.FillRect(1 * k, 1 * k, 3 * k, 2 * k, red);
        im.FillRoundedRect(5 * k, 1 * k, 4 * k, 3 * k, 0.0f, red);  // no radius: a plain rectangle
        im.FillRoundedRect(1 * k, 5 * k, 4 * k, 4 * k, 1.5f * k, red);
        im.FillCircle(7 * k, 7 * k, 2 * k, red);
        im.FillEllipse(0, 9 * k, 6 * k, 1 * k, red);
        im.DrawLine({6 * k, 9 * k}, {9 * k, 9.5f * k}, 0.8f * k, red);
        im.FillGradient(9 * k, 0, 1 * k, 10 * k, red, Color::Clear());
        std::vector<Vec2> points;
        for (const Vec2& p : triangle) points.push_back({p.x * k, p.y * k});
        im.FillPolygon(points, Color{0, 0, 1, 0.5f});
    };
    for (const float k : {2.0f, 3.0f}) {
        const int size = static_cast<int>(10 * k);
        SpriteImage scaled(size, size), laidOut(size, size);
        scaled.SetDrawScale(k);
        draw(scaled, 1.0f);
        draw(laidOut, k);
        EXPECT_EQ(scaled.Pixels(), laidOut.Pixels()) << "scale " << k;
    }
}

namespace {
// Images made inside its life are drawn at `detail`; the detail in force before comes back after.
struct DetailScope {
    explicit DetailScope(float detail) : before(SpriteImage::DrawingDetail()) {
        SpriteImage::SetDrawingDetail(detail);
    }
    ~DetailScope() { SpriteImage::SetDrawingDetail(before); }
    float before;
};
}  // namespace

// Art drawn at a detail above 1 has that many texels per design pixel: the same shapes in the
// same places, finer, and the same size in the world.
TEST(RenderSpriteImage, ADetailedImageHasMoreTexelsForTheSameShapes) {
    SpriteImage plain(20, 10);
    plain.FillRect(2, 2, 4, 3, red);
    const DetailScope detail(2.0f);
    SpriteImage fine(20, 10);
    fine.FillRect(2, 2, 4, 3, red);
    EXPECT_EQ(fine.Width(), 20);
    EXPECT_EQ(fine.TexelWidth(), 40);
    EXPECT_EQ(fine.TexelHeight(), 20);
    EXPECT_EQ(fine.GetTexel(4, 4), red);   // the rectangle's first texel
    EXPECT_EQ(fine.GetTexel(11, 9), red);  // its last
    EXPECT_EQ(fine.GetTexel(12, 9).a, 0.0f);
    EXPECT_EQ(fine.GetTexel(3, 4).a, 0.0f);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(fine.GetPixel(x, y), plain.GetPixel(x, y)) << x << "," << y;

    // A circle's edge is anti-aliased over one texel, half a design pixel.
    SpriteImage disc(20, 20);
    disc.FillCircle(10, 10, 5, red);
    int partly = 0;
    for (int x = 20; x < 40; ++x) {
        const float a = disc.GetTexel(x, 20).a;
        if (a > 0.0f && a < 1.0f) ++partly;
    }
    EXPECT_EQ(partly, 1);

    EXPECT_EQ(Sprite(SpriteImage(64, 32), 64.0f).WorldSize(), (Vec2{1.0f, 0.5f}));
}

TEST(RenderSpriteImage, SetPixelFillsItsTexelsAndBlitResamplesAcrossDetails) {
    const SpriteImage plain = [] {
        SpriteImage image(4, 4);
        image.SetPixel(1, 1, red);
        return image;
    }();
    const DetailScope detail(1.5f);
    SpriteImage fine(4, 4);
    fine.SetPixel(1, 1, red);
    EXPECT_EQ(fine.TexelWidth(), 6);
    // Design pixel 1 spans texels 1.5 to 3: texels 1 and 2.
    EXPECT_EQ(fine.GetTexel(1, 1), red);
    EXPECT_EQ(fine.GetTexel(2, 2), red);
    EXPECT_EQ(fine.GetTexel(3, 3).a, 0.0f);
    EXPECT_EQ(fine.GetTexel(0, 0).a, 0.0f);

    SpriteImage onto(4, 4);
    onto.Blit(plain, 0, 0);  // made at detail 1: resampled to 1.5
    EXPECT_EQ(onto.GetPixel(1, 1), red);
    EXPECT_EQ(onto.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(onto.GetPixel(2, 2).a, 0.0f);
}

TEST(RenderSpriteImage, TheDrawingDetailStaysBetweenOneAndFour) {
    const DetailScope detail(1.0f);
    for (const float asked : {0.25f, -3.0f, 0.0f}) {
        SpriteImage::SetDrawingDetail(asked);
        EXPECT_EQ(SpriteImage::DrawingDetail(), 1.0f) << asked;
    }
    SpriteImage::SetDrawingDetail(9.0f);
    EXPECT_EQ(SpriteImage::DrawingDetail(), 4.0f);
    SpriteImage::SetDrawingDetail(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(SpriteImage::DrawingDetail(), 1.0f);
}

// The art fills one-pixel columns side by side: at a fractional detail they must still meet
// without a half-covered texel between them, which would show the sky through as stripes.
TEST(RenderSpriteImage, ColumnsSideBySideLeaveNoSeamAtAFractionalDetail) {
    const DetailScope detail(1.625f);
    SpriteImage image(40, 4);
    for (int x = 0; x < 40; ++x) image.FillRect(static_cast<float>(x), 0, 1, 4, red);
    for (int x = 0; x < image.TexelWidth(); ++x) ASSERT_EQ(image.GetTexel(x, 2), red) << "texel " << x;
}

// The drawing scale and the stored detail multiply: shapes laid out at half size and drawn at
// scale 2 land on the same texels as the full-size shapes, at a detail above 1 too.
TEST(RenderSpriteImage, DrawScaleAndDetailTogether) {
    for (const float detail : {1.5f, 2.0f}) {
        const DetailScope scope(detail);
        SpriteImage scaled(20, 20), laidOut(20, 20);
        scaled.SetDrawScale(2.0f);
        scaled.FillRect(1, 1, 3, 2, red);
        scaled.FillRoundedRect(1, 5, 4, 4, 1.5f, red);
        scaled.FillCircle(7, 7, 2, red);
        scaled.DrawLine({6, 9}, {9, 9.5f}, 0.8f, red);
        scaled.FillGradient(9, 0, 1, 10, red, Color::Clear());
        const Vec2 half[] = {{2, 2}, {9, 3}, {4, 9}};
        scaled.FillPolygon(half, Color{0, 0, 1, 0.5f});
        laidOut.FillRect(2, 2, 6, 4, red);
        laidOut.FillRoundedRect(2, 10, 8, 8, 3.0f, red);
        laidOut.FillCircle(14, 14, 4, red);
        laidOut.DrawLine({12, 18}, {18, 19}, 1.6f, red);
        laidOut.FillGradient(18, 0, 2, 20, red, Color::Clear());
        const Vec2 full[] = {{4, 4}, {18, 6}, {8, 18}};
        laidOut.FillPolygon(full, Color{0, 0, 1, 0.5f});
        EXPECT_EQ(scaled.TexelWidth(), static_cast<int>(std::lround(20 * detail)));
        EXPECT_EQ(scaled.Pixels(), laidOut.Pixels()) << "detail " << detail;
    }
}

namespace {
// Draws every sprite made later that still waits, so that a test starts from none.
void DrawAllWaiting() {
    while (Sprite::DrawWaiting(std::chrono::microseconds{0}) > 0) {
    }
}
}  // namespace

TEST(RenderSpriteImage, ASpriteMadeLaterKnowsItsPlaceNowAndDrawsItsPictureOnceAtTheDetailItWasMadeAt) {
    const auto draw = [](SpriteImage& im) {
        im.FillRect(1, 1, 4, 2, red);
        im.FillCircle(7, 3, 2.5f, red);
    };
    SpriteImage::SetDrawingDetail(2.0f);
    SpriteImage now(10, 6);
    draw(now);
    int drawings = 0;
    const auto later = Sprite::MakeLater(10, 6,
                                         [&](SpriteImage& im) {
                                             ++drawings;
                                             draw(im);
                                         },
                                         10.0f, {0.5f, 0.0f});
    // The game may change the detail before the picture is drawn: it keeps the one it was made at.
    SpriteImage::SetDrawingDetail(1.0f);

    EXPECT_FALSE(later->IsDrawn());
    EXPECT_EQ(later->WorldSize(), (Vec2{1.0f, 0.6f}));
    EXPECT_EQ(later->Pivot(), (Vec2{0.5f, 0.0f}));
    EXPECT_EQ(drawings, 0);

    const SpriteImage& image = later->Image();
    EXPECT_TRUE(later->IsDrawn());
    EXPECT_EQ(image.Detail(), 2.0f);
    EXPECT_EQ(image.TexelWidth(), 20);
    EXPECT_EQ(image.Pixels(), now.Pixels()) << "the same picture as one drawn when made";
    EXPECT_EQ(&later->Image(), &image);
    EXPECT_EQ(drawings, 1);
}

TEST(RenderSpriteImage, WaitingSpritesAreDrawnOldestFirstSkippingTheDrawnAndTheGone) {
    DrawAllWaiting();
    const auto fill = [](SpriteImage& im) { im.Clear(red); };
    const auto first = Sprite::MakeLater(4, 4, fill);
    const auto needed = Sprite::MakeLater(4, 4, fill);
    auto gone = Sprite::MakeLater(4, 4, fill);
    const auto last = Sprite::MakeLater(4, 4, fill);
    needed->Image();
    gone.reset();

    // A budget already spent still draws one picture a call.
    EXPECT_EQ(Sprite::DrawWaiting(std::chrono::microseconds{0}), 1);
    EXPECT_TRUE(first->IsDrawn());
    EXPECT_FALSE(last->IsDrawn());
    EXPECT_EQ(Sprite::DrawWaiting(std::chrono::microseconds{0}), 1);
    EXPECT_TRUE(last->IsDrawn());
    EXPECT_EQ(last->Image().GetPixel(3, 3), red);
    EXPECT_EQ(Sprite::DrawWaiting(std::chrono::seconds{1}), 0) << "none waits";
}
