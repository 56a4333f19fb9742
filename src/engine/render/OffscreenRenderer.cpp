#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ZEngine {

namespace {

SDL_Surface* MakeSurface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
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

OffscreenRenderer::OffscreenRenderer(int width, int height) : OffscreenRenderer(MakeSurface(width, height)) {}

OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface)
    : Renderer(MakeRenderer(surface)), Surface_(surface) {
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
