// WindowRenderer: the desktop backend. A resizable window with an accelerated, vsynced renderer
// (SDL's software renderer when the system has no accelerated one). Each frame is drawn into a
// texture of the window's size and then shown, so a screenshot reads exactly the frame shown.
// The window asks for the display's full resolution (high-DPI): on a desktop that scales by 2 the
// picture has twice the window's size in each direction and is drawn at that size, not stretched.
// On X11, which has no such units, the window itself is made DesktopScale times larger in pixels.
// The window never opens larger than the usable part of its display (its frame included): a size
// that does not fit shrinks, keeping its shape; a window that is not placed is centred there.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/WindowFit.h"

struct SDL_Window;
struct SDL_Rect;

namespace ZEngine {

class WindowRenderer : public Renderer {
  public:
    // Starts SDL's video if needed and opens the window; throws std::runtime_error on failure.
    explicit WindowRenderer(const WindowOptions& options);
    ~WindowRenderer() override;

    bool IsWindowed() const override { return true; }
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return Fullscreen_; }
    void ShowPointer(bool shown) override;
    std::optional<WindowPlacement> Placement() const override;
    SDL_Window* Window() const { return Window_; }
    bool KeepsFrame() const override { return Frame_ != nullptr; }
    // False while the window is minimised or hidden.
    bool IsVisible() const override;
    // Pixels of the window per desktop unit (1 unless an X11 desktop scales).
    double Scale() const { return Scale_; }

  protected:
    void BeginFrame() override;
    void EndFrame() override;
    SDL_Surface* ReadFrame() override;
    void SizeChanged() override;

  private:
    struct Parts;
    static Parts Open(const WindowOptions& options);
    // Once the window manager has framed the window: shrinks it until it fits the usable area
    // with its frame, and puts the window (not its frame) at x, y, or centred when not placed.
    // Returns the window's size in pixels.
    static WindowFit::Size FitFramed(SDL_Window* window, const SDL_Rect& usable, WindowFit::Size wanted,
                                     bool placed, int x, int y);
    WindowPlacement PixelPlacement() const;
    WindowRenderer(const WindowOptions& options, Parts parts);
    void MakeFrameTexture();

    SDL_Window* Window_;
    SDL_Texture* Frame_ = nullptr;  // the frame being drawn, window-sized
    bool Fullscreen_;
    double Scale_;  // pixels per desktop unit
    bool PointerShown_ = true;
    WindowPlacement Windowed_;  // the placement before going fullscreen, in pixels
};

}  // namespace ZEngine
