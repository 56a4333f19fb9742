/*
 * Checks a texture atlas by adding images with known texels and reading its pages back through a
 * software renderer. Each test builds its own atlas on the fixture's renderer, then compares
 * places, page counts or the page's texels with what was put in. The fixture makes the target
 * surface and renderer before the test body and frees them after it; the atlases are locals of the
 * body, so they are gone by then. Pages and target have the same size, which lets a page be copied
 * and read back texel for texel.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/TextureAtlas.h"

using namespace ZEngine;

namespace {

using Texel = std::array<std::uint8_t, 4>;

// An image whose every texel differs from its neighbours and from other images' (seed apart), with
// padding bytes after each row that must not be read.
struct Image {
    // The order of declaration matters: members are initialised in this order, and bytes takes its
    // size from pitch.
    int width, height, pitch;
    std::vector<std::uint8_t> bytes;
    Image(int w, int h, int seed)
        : width(w), height(h), pitch(w * 4 + 8), bytes(static_cast<std::size_t>(pitch) * h, 0xEE) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows start pitch bytes apart, not width * 4: at width 20 a row has 80 bytes of
                // texels and 8 of padding, so row 1 starts at byte 88.
                std::uint8_t* t = bytes.data() + y * pitch + x * 4;
                t[0] = static_cast<std::uint8_t>(seed * 40 + x * 7);
                t[1] = static_cast<std::uint8_t>(y * 11 + seed);
                t[2] = static_cast<std::uint8_t>(x * y + 3 * seed);
                // Alpha stays between 56 and 255, so texels can be translucent and blending would
                // change them on the way back.
                t[3] = static_cast<std::uint8_t>(255 - (x + y) % 200);
            }
    }
    Texel At(int x, int y) const {
        const std::uint8_t* t = bytes.data() + y * pitch + x * 4;
        return {t[0], t[1], t[2], t[3]};
    }
};

// A software renderer on a surface, and a way to read a page's texels back through it.
class RenderTextureAtlas : public ::testing::Test {
  protected:
    // The edge of the pages and of the target alike. A border of one texel on both sides leaves 62
    // for an image.
    static constexpr int Side = 64;
    void SetUp() override {
        Target_ = SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(Target_, nullptr) << SDL_GetError();
        Sdl_ = SDL_CreateSoftwareRenderer(Target_);
        ASSERT_NE(Sdl_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // GoogleTest runs this even after a failed assertion in SetUp, so either pointer may still
        // be null. The renderer goes first because it draws on the surface.
        if (Sdl_) SDL_DestroyRenderer(Sdl_);
        if (Target_) SDL_FreeSurface(Target_);
    }

    // Stretches the page over the whole target, which is one to one at equal sizes, and reads the
    // target back: texel (x, y) lies at y * Side + x. The page's blend mode stays at none
    // afterwards.
    std::vector<Texel> ReadPage(SDL_Texture* page) {
        // Without blending the copy replaces the target's pixels, alpha included, instead of
        // mixing with what an earlier copy left.
        SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(Sdl_, page, nullptr, nullptr);
        std::vector<Texel> texels(Side * Side);
        EXPECT_EQ(SDL_RenderReadPixels(Sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, texels.data(), Side * 4), 0);
        return texels;
    }

    SDL_Surface* Target_ = nullptr;
    SDL_Renderer* Sdl_ = nullptr;
};

}  // namespace

TEST_F(RenderTextureAtlas, EachImageLiesWholeInsideABorderOfItsOwnEdgeTexelsAndNoneOverlap) {
    TextureAtlas atlas(Sdl_, Side, Side);
    const std::vector<Image> images{{20, 9, 1}, {7, 13, 2}, {30, 5, 3}, {1, 1, 4}, {40, 12, 5}, {62, 3, 6}};
    std::vector<TextureAtlas::Place> places;
    for (const Image& image : images) {
        const std::optional<TextureAtlas::Place> place =
            atlas.Add(image.bytes.data(), image.width, image.height, image.pitch);
        ASSERT_TRUE(place) << image.width << "x" << image.height;
        places.push_back(*place);
    }
    EXPECT_EQ(atlas.PageCount(), 1u);
    const std::vector<Texel> page = ReadPage(places.front().texture);
    // The image that claimed each page texel, or -1 while it is free. Borders are claimed too, so
    // two images sharing a border texel count as overlapping.
    std::vector<int> owner(Side * Side, -1);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const Image& image = images[i];
        const SDL_Rect& r = places[i].rect;
        ASSERT_EQ(places[i].texture, places.front().texture);
        EXPECT_EQ(r.w, image.width);
        EXPECT_EQ(r.h, image.height);
        // These four stop the test before the loops below could index outside the page. An image
        // 62 wide passes only at x = 1, since 1 + 62 + 1 = 64.
        ASSERT_GE(r.x, 1);
        ASSERT_GE(r.y, 1);
        ASSERT_LE(r.x + r.w + 1, Side);
        ASSERT_LE(r.y + r.h + 1, Side);
        for (int y = -1; y <= image.height; ++y)
            for (int x = -1; x <= image.width; ++x) {
                const int px = r.x + x, py = r.y + y;
                EXPECT_EQ(owner[py * Side + px], -1)
                    << "image " << i << " overlaps image " << owner[py * Side + px];
                owner[py * Side + px] = static_cast<int>(i);
                // Clamping turns a border position into the nearest edge texel: for the 20 by 9
                // image, (-1, 9) expects (0, 8).
                const Texel want =
                    image.At(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
                EXPECT_EQ(page[py * Side + px], want) << "image " << i << " at " << x << ", " << y;
            }
    }
}

TEST_F(RenderTextureAtlas, WhatDoesNotFitAPageIsRefusedAndAFullPageStartsAnother) {
    struct Case {
        std::string name;
        int width, height;
        bool fits;
    };
    const std::vector<Case> cases{
        {"as large as a page with its border", Side - 2, Side - 2, true},
        {"a texel too wide for its border", Side - 1, 4, false},
        {"a texel too tall for its border", 4, Side - 1, false},
        {"empty", 0, 4, false},
    };
    for (const Case& c : cases) {
        TextureAtlas atlas(Sdl_, Side, Side);
        // The image is at least one texel wide so that the empty case still has bytes to point at;
        // Add is given the real width of 0.
        const Image image(std::max(1, c.width), c.height, 1);
        EXPECT_EQ(atlas.Add(image.bytes.data(), c.width, c.height, image.pitch).has_value(), c.fits)
            << c.name;
    }

    TextureAtlas atlas(Sdl_, Side, Side);
    // With its border this is 64 by 32, so two of them fill a page exactly.
    const Image half(Side - 2, Side / 2 - 2, 1);
    SDL_Texture* first = nullptr;
    for (std::size_t page = 0; page < TextureAtlas::MaxPages; ++page)
        for (int i = 0; i < 2; ++i) {
            const auto place = atlas.Add(half.bytes.data(), half.width, half.height, half.pitch);
            ASSERT_TRUE(place) << "page " << page;
            if (!first) first = place->texture;
            // The first two images share the first texture; from the third on, each must lie in
            // another one.
            EXPECT_EQ(place->texture == first, page == 0);
        }
    EXPECT_EQ(atlas.PageCount(), TextureAtlas::MaxPages);
    // Every page full and no more to be made: the caller gives the image a texture of its own.
    EXPECT_FALSE(atlas.Add(half.bytes.data(), half.width, half.height, half.pitch));
}

TEST_F(RenderTextureAtlas, AReleasedPlaceTakesTheNextImageThatFitsInIt) {
    TextureAtlas atlas(Sdl_, Side, Side);
    // With borders these are 22 and 42 rows high, which together make the 64 of the page.
    const Image wide(Side - 2, 20, 1), rest(Side - 2, Side - 24, 2);
    const auto a = atlas.Add(wide.bytes.data(), wide.width, wide.height, wide.pitch);
    ASSERT_TRUE(a);
    ASSERT_TRUE(atlas.Add(rest.bytes.data(), rest.width, rest.height, rest.pitch));  // the page is full now
    atlas.Release(*a);
    // Larger than the released place: a new page.
    const Image taller(10, 21, 3);
    // It needs 23 rows with its border and the released place has 22, so one row decides it.
    const auto b = atlas.Add(taller.bytes.data(), taller.width, taller.height, taller.pitch);
    ASSERT_TRUE(b);
    EXPECT_NE(b->texture, a->texture);
    // Smaller: in the released place, with its own texels and border there.
    const Image smaller(30, 8, 4);
    const auto c = atlas.Add(smaller.bytes.data(), smaller.width, smaller.height, smaller.pitch);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->texture, a->texture);
    EXPECT_EQ(c->rect.x, a->rect.x);
    EXPECT_EQ(c->rect.y, a->rect.y);
    const std::vector<Texel> page = ReadPage(c->texture);
    for (int y = -1; y <= smaller.height; ++y)
        for (int x = -1; x <= smaller.width; ++x)
            EXPECT_EQ(page[(c->rect.y + y) * Side + c->rect.x + x],
                      smaller.At(std::clamp(x, 0, smaller.width - 1), std::clamp(y, 0, smaller.height - 1)));
    EXPECT_EQ(atlas.PageCount(), 2u);
}
