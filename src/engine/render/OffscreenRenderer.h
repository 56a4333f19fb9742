// OffscreenRenderer: the headless backend. Draws with SDL's software renderer into a picture in
// memory of a fixed size; needs no display and no video driver.
#pragma once

#include <cstdint>
#include <memory>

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
    struct Picture {
        std::unique_ptr<std::uint32_t[]> pixels;
        SDL_Surface* surface = nullptr;  // drawn into pixels
    };
    static Picture MakePicture(int width, int height);
    explicit OffscreenRenderer(Picture picture);
    SDL_Surface* Surface_;
    std::unique_ptr<std::uint32_t[]> Pixels_;  // the surface's pixels, freed after it
};

}  // namespace ZEngine
