#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/DesktopScale.h"
#include "engine/render/WindowFit.h"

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

// The part of the display at x, y (or the first display) that windows may use: without panels
// and docks. Empty when unknown.
SDL_Rect UsableArea(bool placed, int x, int y) {
#ifdef __EMSCRIPTEN__
    // The page sizes its canvas itself.
    (void)placed, (void)x, (void)y;
    return {0, 0, 0, 0};
#else
    int display = 0;
    const SDL_Point corner{x, y};
    for (int i = 0; placed && i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) display = i;
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {0, 0, 0, 0};
    return usable;
#endif
}

struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The window manager's frame round the window. It is known only once the manager has framed the
// window, a moment after it is shown: waited for a little, on X11 only (elsewhere it stays 0).
Frame WaitForFrame(SDL_Window* window) {
    Frame frame;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return frame;
    constexpr Uint32 LongestWait = 500;  // ms; a desktop without a window manager never frames it
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < LongestWait) {
        SDL_PumpEvents();  // queues events, takes none: the game still sees them all
        if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
            frame.top + frame.left + frame.bottom + frame.right > 0)
            return frame;
        SDL_Delay(5);
    }
    return {};
}

}  // namespace

struct WindowRenderer::Parts {
    SDL_Window* window;
    SDL_Renderer* renderer;
    double scale;          // pixels per desktop unit
    WindowFit::Size size;  // the window's size in pixels, as fitted
};

WindowRenderer::Parts WindowRenderer::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const double scale = DesktopScale::Current();
    // A place remembered on a desktop that has since lost a screen may be nowhere on this one.
    const bool placed = options.positioned && OnSomeDisplay(options.x, options.y);
    const SDL_Rect usable = UsableArea(placed, options.x, options.y);
    const WindowFit::Size wanted{static_cast<int>(std::lround(options.width * scale)),
                                 static_cast<int>(std::lround(options.height * scale))};
    WindowFit::Size size = WindowFit::Within(wanted, {usable.w, usable.h});
    const int x = placed         ? options.x
                  : usable.w > 0 ? WindowFit::Centred(usable.x, usable.w, size.width)
                                 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = placed         ? options.y
                  : usable.h > 0 ? WindowFit::Centred(usable.y, usable.h, size.height)
                                 : static_cast<int>(SDL_WINDOWPOS_CENTERED);
#ifdef __EMSCRIPTEN__
    // The 2D renderer never tests depth, and the browser clears a depth buffer after every frame
    // it shows: on a software GPU that is a pass over every pixel for nothing.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, size.width, size.height, flags);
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
#ifndef __EMSCRIPTEN__
    // After the renderer, which may have made the window anew for its kind of drawing. (A page
    // sizes its canvas itself.)
    if (!options.fullscreen) size = FitFramed(window, usable, wanted, placed, x, y);
#endif
    return {window, renderer, scale, size};
}

WindowFit::Size WindowRenderer::FitFramed(SDL_Window* window, const SDL_Rect& usable, WindowFit::Size wanted,
                                          bool placed, int x, int y) {
    const Frame frame = WaitForFrame(window);
    const WindowFit::Size size =
        WindowFit::Within(wanted, {usable.w - frame.left - frame.right, usable.h - frame.top - frame.bottom});
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (size.width != width || size.height != height) SDL_SetWindowSize(window, size.width, size.height);
    if (frame.top + frame.left + frame.bottom + frame.right == 0) return size;
    // The manager put the frame where the window was asked to be, but the game remembers where
    // the window itself is: without this every start would move it down by the title bar.
    if (!placed && usable.w > 0) {
        x = WindowFit::Centred(usable.x, usable.w, size.width + frame.left + frame.right) + frame.left;
        y = WindowFit::Centred(usable.y, usable.h, size.height + frame.top + frame.bottom) + frame.top;
    } else if (!(size == wanted) && usable.w > 0) {
        // A remembered place was for the larger window: the shrunk one is kept inside the area.
        x = std::clamp(x, usable.x + frame.left, usable.x + usable.w - frame.right - size.width);
        y = std::clamp(y, usable.y + frame.top, usable.y + usable.h - frame.bottom - size.height);
    }
    SDL_SetWindowPosition(window, x, y);
    return size;
}

WindowRenderer::WindowRenderer(const WindowOptions& options) : WindowRenderer(options, Open(options)) {}

WindowRenderer::WindowRenderer(const WindowOptions& options, Parts parts)
    : Renderer(parts.renderer), Window_(parts.window), Fullscreen_(options.fullscreen), Scale_(parts.scale) {
    // Started fullscreen, the window has not been placed yet: leaving fullscreen places it.
    Windowed_ = {options.x, options.y, parts.size.width, parts.size.height, options.positioned};
    UpdateSize();
    MakeFrameTexture();
}

WindowRenderer::~WindowRenderer() {
    DestroyTextures();
    if (Frame_) SDL_DestroyTexture(Frame_);
    SDL_DestroyRenderer(Sdl());
    SDL_DestroyWindow(Window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::MakeFrameTexture() {
    if (Frame_) SDL_DestroyTexture(Frame_);
    Frame_ = nullptr;
#ifdef __EMSCRIPTEN__
    // The page's canvas is drawn straight: a frame texture there costs a full-screen copy and a
    // framebuffer check per frame, a round trip that waits for the browser's GPU work.
#else
    Frame_ = SDL_CreateTexture(Sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, Width(), Height());
    if (!Frame_)
        Log::Warning(std::string("no frame texture, screenshots read the window: ") + SDL_GetError());
    if (Frame_) {
        SDL_SetRenderTarget(Sdl(), Frame_);
        SDL_SetRenderDrawColor(Sdl(), 0, 0, 0, 255);
        SDL_RenderClear(Sdl());
        SDL_SetRenderTarget(Sdl(), nullptr);
    }
#endif
}

void WindowRenderer::SizeChanged() { MakeFrameTexture(); }

WindowRenderer::WindowPlacement WindowRenderer::PixelPlacement() const {
    if (Fullscreen_) return Windowed_;
    WindowPlacement now;
    SDL_GetWindowPosition(Window_, &now.x, &now.y);
    SDL_GetWindowSize(Window_, &now.width, &now.height);
    return now;
}

std::optional<Renderer::WindowPlacement> WindowRenderer::Placement() const {
    // The size in the desktop's units, so that a scaled desktop does not grow it at every start.
    WindowPlacement placement = PixelPlacement();
    placement.width = std::max(1, static_cast<int>(std::lround(placement.width / Scale_)));
    placement.height = std::max(1, static_cast<int>(std::lround(placement.height / Scale_)));
    return placement;
}

bool WindowRenderer::IsVisible() const {
    return (SDL_GetWindowFlags(Window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void WindowRenderer::ShowPointer(bool shown) {
    if (shown == PointerShown_) return;
    PointerShown_ = shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void WindowRenderer::SetFullscreen(bool fullscreen) {
    if (fullscreen == Fullscreen_) return;
    if (fullscreen) Windowed_ = PixelPlacement();
    if (SDL_SetWindowFullscreen(Window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    Fullscreen_ = fullscreen;
    // Back from fullscreen the window gets its old place and size, also when it started
    // fullscreen (some desktops would keep it as large as the screen).
    if (!fullscreen) {
        SDL_SetWindowSize(Window_, Windowed_.width, Windowed_.height);
        if (Windowed_.placed) SDL_SetWindowPosition(Window_, Windowed_.x, Windowed_.y);
    }
    UpdateSize();
}

void WindowRenderer::BeginFrame() {
    if (Frame_) SDL_SetRenderTarget(Sdl(), Frame_);
}

void WindowRenderer::EndFrame() {
    if (Frame_) {
        SDL_SetRenderTarget(Sdl(), nullptr);
        SDL_RenderSetClipRect(Sdl(), nullptr);
        SDL_RenderCopy(Sdl(), Frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(Sdl());
}

SDL_Surface* WindowRenderer::ReadFrame() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width(), Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    if (Frame_) SDL_SetRenderTarget(Sdl(), Frame_);
    const int read =
        SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
    if (Frame_) SDL_SetRenderTarget(Sdl(), nullptr);
    if (read != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace ZEngine
