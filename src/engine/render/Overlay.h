// Overlay: something drawn in screen space on top of a camera's sprites, the way UI canvases are.
// The renderer draws the visible overlays of a camera right after that camera's sprites, in
// increasing sort order; overlays without a camera go over the whole screen after every camera.
// The UI's canvas is the overlay of this game; the renderer knows nothing else of the UI.
#pragma once

#include <vector>

namespace ZEngine {

class Camera;
class Painter;
class Scene;

class Overlay {
  public:
    Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;
    virtual ~Overlay();

    // The scene it belongs to (nullptr: none yet).
    virtual const Scene* OverlayScene() const = 0;
    // Whether it is drawn this frame.
    virtual bool OverlayVisible() const = 0;
    // The camera whose viewport it is laid out in, or nullptr for the whole screen.
    virtual Camera* OverlayCamera() const = 0;
    // Higher orders are drawn later (on top).
    virtual int OverlaySortOrder() const = 0;
    // Draws itself; the painter's clip is the camera's viewport. No scene changes here.
    virtual void DrawOverlay(Painter& painter) = 0;

    static const std::vector<Overlay*>& All() { return All_; }
    unsigned long long OverlaySequence() const { return Sequence_; }

  private:
    unsigned long long Sequence_;
    static inline std::vector<Overlay*> All_;
    static inline unsigned long long NextSequence_ = 0;
};

}  // namespace ZEngine
