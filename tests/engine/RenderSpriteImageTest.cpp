#include <gtest/gtest.h>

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
    const Color red{1, 0, 0, 1};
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
