// OffscreenRenderer: the headless backend. Draws with SDL's software renderer into a picture in
// memory of a fixed size; needs no display and no video driver.
#pragma once

#include "engine/render/Renderer.h"

namespace ZEngine {

class OffscreenRenderer : public Renderer {
  public:
    // Throws std::runtime_error when the picture or the renderer cannot be made.
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;

    bool IsWindowed() const override { return false; }

  protected:
    void EndFrame() override;
    SDL_Surface* ReadFrame() override;

  private:
    OffscreenRenderer(SDL_Surface* surface);
    SDL_Surface* Surface_;
};

}  // namespace ZEngine
