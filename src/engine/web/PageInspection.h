// PageInspection: what the page may ask the running game about its screen, for those who check
// the page from outside (its browser tests): the buttons shown now and where they are, and the
// resolution the art was drawn at.
#pragma once

#include <string>

namespace ZEngine {

class PageInspection {
  public:
    // The buttons shown now, as a JSON array of {"path", "x", "y", "width", "height",
    // "interactable"} in canvas pixels from the top-left.
    static std::string ShownButtons();
    // Texels per design pixel of the scene's art (SpriteImage::DrawingDetail).
    static float ArtDetail();
};

}  // namespace ZEngine
