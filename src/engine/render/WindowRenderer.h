// WindowRenderer: the desktop backend. A resizable window with an accelerated, vsynced renderer
// (SDL's software renderer when the system has no accelerated one). Each frame is drawn into a
// texture of the window's size and then shown, so a screenshot reads exactly the frame shown.
// The window asks for the display's full resolution (high-DPI): on a desktop that scales by 2 the
// picture has twice the window's size in each direction and is drawn at that size, not stretched.
#pragma once

#include "engine/render/Renderer.h"

struct SDL_Window;

namespace ZEngine {

class WindowRenderer : public Renderer {
  public:
    // Starts SDL's video if needed and opens the window; throws std::runtime_error on failure.
    explicit WindowRenderer(const WindowOptions& options);
    ~WindowRenderer() override;

    bool IsWindowed() const override { return true; }
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return fullscreen_; }
    void ShowPointer(bool shown) override;
    std::optional<WindowPlacement> Placement() const override;
    SDL_Window* Window() const { return window_; }
    bool KeepsFrame() const override { return frame_ != nullptr; }

  protected:
    void BeginFrame() override;
    void EndFrame() override;
    SDL_Surface* ReadFrame() override;
    void SizeChanged() override;

  private:
    struct Parts;
    static Parts Open(const WindowOptions& options);
    WindowRenderer(const WindowOptions& options, Parts parts);
    void MakeFrameTexture();

    SDL_Window* window_;
    SDL_Texture* frame_ = nullptr;  // the frame being drawn, window-sized
    bool fullscreen_;
    bool pointerShown_ = true;
    WindowPlacement windowed_;  // the placement before going fullscreen
};

}  // namespace ZEngine
