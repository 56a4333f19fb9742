// Camera: an orthographic view of the world, centred on its object's position. It draws into
// its viewport (a normalised rectangle of the screen, (0, 0) the lower-left corner), after every
// camera of lower depth: first it clears its viewport (solid colour mode) or leaves what is there
// (nothing mode), then draws the sprite renderers whose layer is in its culling mask, then the UI
// canvases that belong to it. A camera draws only while active and enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Screen.h"

namespace ZEngine {

class Scene;

class Camera : public Component {
  public:
    enum class ClearMode { SolidColor, Nothing };
    static constexpr std::uint32_t Everything = 0xffffffffu;
    static constexpr const char* MainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    // Half the view's height in world units; values <= 0 are ignored.
    void SetOrthographicSize(float halfHeight);
    float OrthographicSize() const { return OrthographicSize_; }

    // Normalised viewport (x, y of the lower-left corner, width, height), used as given.
    void SetViewport(ScreenRect viewport) { Viewport_ = viewport; }
    ScreenRect Viewport() const { return Viewport_; }
    // The viewport in screen pixels (lower-left origin), for the current screen size.
    ScreenRect PixelRect() const;

    // Cameras draw in increasing depth; equal depths keep creation order.
    void SetDepth(float depth) { Depth_ = depth; }
    float Depth() const { return Depth_; }

    void SetClearMode(ClearMode mode) { ClearMode_ = mode; }
    ClearMode GetClearMode() const { return ClearMode_; }
    void SetClearColor(Color color) { ClearColor_ = color; }
    Color ClearColor() const { return ClearColor_; }

    // Bit n set: sprites on layer n are drawn. 0 draws no sprites.
    void SetCullingMask(std::uint32_t mask) { CullingMask_ = mask; }
    std::uint32_t CullingMask() const { return CullingMask_; }
    bool SeesLayer(int layer) const;

    // World position → screen pixel (lower-left origin).
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // Screen pixel (lower-left origin) → world position.
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    // World position → normalised viewport coordinates ((0, 0) lower-left of the viewport).
    Vec2 WorldToViewportPoint(Vec2 world) const;
    // The world rectangle the camera shows.
    Rect WorldView() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    // The scene's main camera: the first running camera whose object has the tag "MainCamera"
    // in the current scene, or nullptr.
    static Camera* Main();
    // Every live camera, in creation order.
    static const std::vector<Camera*>& All() { return All_; }
    unsigned long long Sequence() const { return Sequence_; }

  private:
    float OrthographicSize_ = 5.0f;
    ScreenRect Viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    float Depth_ = 0.0f;
    ClearMode ClearMode_ = ClearMode::SolidColor;
    Color ClearColor_{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t CullingMask_ = Everything;
    unsigned long long Sequence_;

    static inline std::vector<Camera*> All_;
    static inline unsigned long long NextSequence_ = 0;
};

}  // namespace ZEngine
