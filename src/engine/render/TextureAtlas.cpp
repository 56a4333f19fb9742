/*
 * Packs images into shared textures, each with a border of repeated edge texels. Add asks Reserve
 * for a slot large enough for image and border, has Upload fill it, and returns the inner
 * rectangle without the border. Release turns that rectangle back into a slot for Reserve to hand
 * out again. Textures belong to the atlas and are destroyed with it, so a Place must not be used
 * after that.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace ZEngine {

namespace {

constexpr int Border = 1;  // texels each side; linear filtering reads half a texel beyond the edge

}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer* sdl, int pageWidth, int pageHeight)
    : Sdl_(sdl), PageWidth_(std::max(3, pageWidth)), PageHeight_(std::max(3, pageHeight)) {
    Pages_.reserve(MaxPages);
}

TextureAtlas::~TextureAtlas() {
    for (const Page& page : Pages_) SDL_DestroyTexture(page.texture);
}

std::optional<TextureAtlas::Place> TextureAtlas::Add(const std::uint8_t* rgba, int width, int height,
                                                     int pitch) {
    if (!rgba || width <= 0 || height <= 0 || pitch < width * 4) return std::nullopt;
    const std::optional<Slot> slot = Reserve(width + 2 * Border, height + 2 * Border);
    if (!slot) return std::nullopt;
    if (!Upload(*slot, rgba, width, height, pitch)) {
        // The slot is already taken from its shelf or the released list, so a failed upload gives
        // it back rather than losing the space.
        Released_.push_back(*slot);
        return std::nullopt;
    }
    return Place{slot->texture, {slot->bordered.x + Border, slot->bordered.y + Border, width, height}};
}

void TextureAtlas::Release(const Place& place) {
    // Undoes the inset made by Add: a 10 x 10 image at (1, 1) gives back the 12 x 12 slot at (0,
    // 0).
    Released_.push_back({place.texture,
                         {place.rect.x - Border, place.rect.y - Border, place.rect.w + 2 * Border,
                          place.rect.h + 2 * Border}});
}

std::optional<TextureAtlas::Slot> TextureAtlas::Reserve(int width, int height) {
    // Refused before anything is made, which is also why a new page can be relied on to hold the
    // image.
    if (width > PageWidth_ || height > PageHeight_) return std::nullopt;
    // A released place keeps its size: the smallest that fits wastes least.
    auto best = Released_.end();
    for (auto it = Released_.begin(); it != Released_.end(); ++it)
        if (it->bordered.w >= width && it->bordered.h >= height &&
            (best == Released_.end() ||
             it->bordered.w * it->bordered.h < best->bordered.w * best->bordered.h))
            best = it;
    if (best != Released_.end()) {
        Slot slot = *best;
        Released_.erase(best);
        return slot;
    }
    // Only the newest page is tried for shelf space; earlier pages get new images through released
    // slots alone.
    if (!Pages_.empty())
        if (const std::optional<SDL_Rect> rect = OnPage(Pages_.back(), width, height))
            return Slot{Pages_.back().texture, *rect};
    if (Pages_.size() >= MaxPages) return std::nullopt;
    SDL_Texture* texture =
        SDL_CreateTexture(Sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, PageWidth_, PageHeight_);
    if (!texture) return std::nullopt;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Pages_.push_back({texture});
    const std::optional<SDL_Rect> rect = OnPage(Pages_.back(), width, height);
    assert(rect);  // an empty page holds anything no larger than itself
    return Slot{texture, *rect};
}

std::optional<SDL_Rect> TextureAtlas::OnPage(Page& page, int width, int height) {
    // Closes the shelf when the image would pass the right edge. On a page 100 wide, a 60 x 20
    // slot goes to (0, 0); a 50 x 30 one then needs 110, so it starts a new shelf at (0, 20).
    if (page.nextX + width > PageWidth_) {
        page.shelfY += page.shelfHeight;
        page.shelfHeight = 0;
        page.nextX = 0;
    }
    if (page.shelfY + height > PageHeight_) return std::nullopt;
    const SDL_Rect rect{page.nextX, page.shelfY, width, height};
    page.nextX += width;
    page.shelfHeight = std::max(page.shelfHeight, height);
    return rect;
}

bool TextureAtlas::Upload(const Slot& slot, const std::uint8_t* rgba, int width, int height, int pitch) {
    const int w = width + 2 * Border, h = height + 2 * Border;
    Bordered_.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Clamping repeats the first and last rows as the border: an image 3 rows high fills 5
        // rows from source rows 0, 0, 1, 2, 2.
        const int from = std::clamp(y - Border, 0, height - 1);
        const std::uint8_t* source = rgba + static_cast<std::size_t>(from) * pitch;
        std::uint8_t* row = Bordered_.data() + static_cast<std::size_t>(y) * w * 4;
        std::memcpy(row + Border * 4, source, static_cast<std::size_t>(width) * 4);
        for (int b = 0; b < Border; ++b) {
            std::memcpy(row + b * 4, source, 4);
            std::memcpy(row + (Border + width + b) * 4, source + (width - 1) * 4, 4);
        }
    }
    // Covers this image and its border only, as a reused slot may be larger.
    const SDL_Rect rect{slot.bordered.x, slot.bordered.y, w, h};
    return SDL_UpdateTexture(slot.texture, &rect, Bordered_.data(), w * 4) == 0;
}

}  // namespace ZEngine
