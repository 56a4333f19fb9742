#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace ZEngine {

namespace {

// SDL would clear a picture it makes itself, and the renderer clears it again at once: pixels of
// our own are left as they come, which saves a pass over 3.5 MB in every headless engine.
SDL_Surface* MakeSurface(std::uint32_t* pixels, int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        throw std::runtime_error(std::string("cannot make the off-screen picture: ") + SDL_GetError());
    return surface;
}

SDL_Renderer* MakeRenderer(SDL_Surface* surface) {
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        std::string error = SDL_GetError();
        SDL_FreeSurface(surface);
        throw std::runtime_error("cannot make the off-screen renderer: " + error);
    }
    return sdl;
}

}  // namespace

OffscreenRenderer::Picture OffscreenRenderer::MakePicture(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    Picture picture;
    // new[] without () leaves the pixels as they come (the page's library has no make_unique_for_overwrite).
    picture.pixels.reset(
        new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
    picture.surface = MakeSurface(picture.pixels.get(), width, height);
    return picture;
}

OffscreenRenderer::OffscreenRenderer(int width, int height) : OffscreenRenderer(MakePicture(width, height)) {}

OffscreenRenderer::OffscreenRenderer(Picture picture)
    : Renderer(MakeRenderer(picture.surface)), Surface_(picture.surface), Pixels_(std::move(picture.pixels)) {
    UpdateSize();
    SDL_SetRenderDrawColor(Sdl(), 0, 0, 0, 255);
    SDL_RenderClear(Sdl());
}

OffscreenRenderer::~OffscreenRenderer() {
    DestroyTextures();
    SDL_DestroyRenderer(Sdl());
    SDL_FreeSurface(Surface_);
}

void OffscreenRenderer::EndFrame() { SDL_RenderFlush(Sdl()); }

SDL_Surface* OffscreenRenderer::ReadFrame() {
    SDL_RenderFlush(Sdl());
    return SDL_ConvertSurfaceFormat(Surface_, SDL_PIXELFORMAT_RGBA32, 0);
}

}  // namespace ZEngine
