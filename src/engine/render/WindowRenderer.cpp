#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace ZEngine {

namespace {

// Whether the window's top-left corner, a little inside, is on one of the displays.
bool OnSomeDisplay(int x, int y) {
    constexpr int Inside = 32;
    const SDL_Point corner{x + Inside, y + Inside};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) return true;
    }
    return false;
}

}  // namespace

struct WindowRenderer::Parts {
    SDL_Window* window;
    SDL_Renderer* renderer;
};

WindowRenderer::Parts WindowRenderer::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A place remembered on a desktop that has since lost a screen may be nowhere on this one.
    const bool placed = options.positioned && OnSomeDisplay(options.x, options.y);
    const int x = placed ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = placed ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, std::max(1, options.width),
                                          std::max(1, options.height), flags);
    if (!window) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + error);
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (!renderer) {
        Log::Warning(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make a renderer for the window: " + error);
    }
    return {window, renderer};
}

WindowRenderer::WindowRenderer(const WindowOptions& options) : WindowRenderer(options, Open(options)) {}

WindowRenderer::WindowRenderer(const WindowOptions& options, Parts parts)
    : Renderer(parts.renderer), window_(parts.window), fullscreen_(options.fullscreen) {
    // Started fullscreen, the window has not been placed yet: leaving fullscreen places it.
    windowed_ = {options.x, options.y, std::max(1, options.width), std::max(1, options.height), options.positioned};
    UpdateSize();
    MakeFrameTexture();
}

WindowRenderer::~WindowRenderer() {
    DestroyTextures();
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(Sdl());
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::MakeFrameTexture() {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
#ifdef __EMSCRIPTEN__
    // The page's canvas is drawn straight: a frame texture there costs a full-screen copy and a
    // framebuffer check per frame, a round trip that waits for the browser's GPU work.
#else
    frame_ = SDL_CreateTexture(Sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, Width(), Height());
    if (!frame_)
        Log::Warning(std::string("no frame texture, screenshots read the window: ") + SDL_GetError());
    if (frame_) {
        SDL_SetRenderTarget(Sdl(), frame_);
        SDL_SetRenderDrawColor(Sdl(), 0, 0, 0, 255);
        SDL_RenderClear(Sdl());
        SDL_SetRenderTarget(Sdl(), nullptr);
    }
#endif
}

void WindowRenderer::SizeChanged() { MakeFrameTexture(); }

std::optional<Renderer::WindowPlacement> WindowRenderer::Placement() const {
    if (fullscreen_) return windowed_;
    WindowPlacement now;
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.width, &now.height);
    return now;
}

void WindowRenderer::ShowPointer(bool shown) {
    if (shown == pointerShown_) return;
    pointerShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void WindowRenderer::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    if (fullscreen) windowed_ = *Placement();
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    // Back from fullscreen the window gets its old place and size, also when it started
    // fullscreen (some desktops would keep it as large as the screen).
    if (!fullscreen) {
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        if (windowed_.placed) SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    UpdateSize();
}

void WindowRenderer::BeginFrame() {
    if (frame_) SDL_SetRenderTarget(Sdl(), frame_);
}

void WindowRenderer::EndFrame() {
    if (frame_) {
        SDL_SetRenderTarget(Sdl(), nullptr);
        SDL_RenderSetClipRect(Sdl(), nullptr);
        SDL_RenderCopy(Sdl(), frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(Sdl());
}

SDL_Surface* WindowRenderer::ReadFrame() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width(), Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    if (frame_) SDL_SetRenderTarget(Sdl(), frame_);
    const int read =
        SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
    if (frame_) SDL_SetRenderTarget(Sdl(), nullptr);
    if (read != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace ZEngine
