// TextureAtlas: the sprites' images packed into a few large textures (pages), so that sprites
// drawn one after another share a texture and SDL joins their copies into one draw instead of
// binding a texture and setting up a draw for each.
//
// Images go in as they are first drawn, on shelves (rows as tall as their tallest image), each
// inside a one-texel border of its own edge texels repeated: linear filtering at an image's edge
// then reads what it reads at the clamped edge of a texture of its own, so a sprite looks the
// same from the atlas. An image that does not fit an empty page is refused (the caller gives it a
// texture of its own). A released image's place is used again for the next image that fits in it.
// Pages live as long as the atlas.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace ZEngine {

class TextureAtlas {
  public:
    // Where an image lies: its page and its texels there (the border not included).
    struct Place {
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{};
    };

    // Pages of this size (in texels, each at least 3) made through sdl as they are needed.
    TextureAtlas(SDL_Renderer* sdl, int pageWidth, int pageHeight);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies the image (rows of RGBA texels from the top, pitch bytes apart) into a page with its
    // border. Empty when it cannot fit a page, when every page is full and MaxPages are made, or
    // when SDL cannot make or fill a page (the image is then not in the atlas).
    std::optional<Place> Add(const std::uint8_t* rgba, int width, int height, int pitch);
    // The place may be given to another image; it must have come from Add and not been released.
    void Release(const Place& place);

    // Pages made at most: beyond them images get textures of their own, so that texts that
    // change all the time cannot fill memory with pages of places too small to use again.
    static constexpr std::size_t MaxPages = 4;

    int PageWidth() const { return PageWidth_; }
    int PageHeight() const { return PageHeight_; }
    std::size_t PageCount() const { return Pages_.size(); }

  private:
    struct Slot {
        SDL_Texture* texture;
        SDL_Rect bordered;  // the image's place with its border
    };
    struct Page {
        SDL_Texture* texture;
        int shelfY = 0;       // top of the shelf being filled
        int shelfHeight = 0;  // its tallest image so far, bordered
        int nextX = 0;        // where the next image on it goes
    };

    // A free place for a bordered image of this size: a released one, the current shelf, a new
    // shelf, or a new page. Empty when none can be had.
    std::optional<Slot> Reserve(int width, int height);
    std::optional<SDL_Rect> OnPage(Page& page, int width, int height);
    bool Upload(const Slot& slot, const std::uint8_t* rgba, int width, int height, int pitch);

    SDL_Renderer* Sdl_;
    int PageWidth_;
    int PageHeight_;
    std::vector<Page> Pages_;
    std::vector<Slot> Released_;
    std::vector<std::uint8_t> Bordered_;  // the image being uploaded, with its border
};

}  // namespace ZEngine
