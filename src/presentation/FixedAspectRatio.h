// FixedAspectRatio: fits a camera's viewport to one aspect ratio (16:9 unless the scene says
// otherwise) inside the screen, leaving bars left and right on a wider screen (pillarbox) and
// at the top and bottom on a narrower one (letterbox). A screen that matches the ratio to two
// decimals gets the whole picture and no bars. The bars are painted by a background camera of
// its own that draws nothing but BackgroundColor, below every other camera.
// The camera is the one on the same object, else the scene's main camera; with neither it logs
// "No camera available" and does nothing (its properties must not be read then). A desktop
// window can change size at any time, so the fitting runs again whenever the screen's size
// changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Screen.h"

namespace ZEngine {
class Camera;
}

class FixedAspectRatio : public ZEngine::Component {
  public:
    ZEngine::Color BackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};  // the bars
    float PreferredAspectRatio = 16.0f / 9.0f;               // width / height of the picture

    // The fitted viewport in screen pixels: W x viewport x (and so on), truncated toward zero.
    int XOffset() const;
    int YOffset() const;
    int ScreenWidth() const;
    int ScreenHeight() const;
    // The same rectangle, not truncated.
    ::ZEngine::ScreenRect ScreenRect() const;
    // The pointer's screen position (lower-left origin) less (XOffset, YOffset).
    ZEngine::Vec2 MousePosition() const;
    // The pointer in top-left pixel coordinates, clamped into the fitted viewport.
    ZEngine::Vec2 GuiMousePosition() const;

    // The camera being fitted, and the one painting the bars: nullptr until bars are first
    // needed, then kept, its object hidden whenever the screen matches the ratio again.
    ZEngine::Camera* FittedCamera() const { return Camera_; }
    ZEngine::Camera* BackgroundCamera() const { return BackgroundCamera_; }

    void OnCreate() override;
    // Refits when the screen's size has changed since the last fitting.
    void OnFrame() override;

  private:
    void SetCamera();
    // The background camera, made on first need and kept; shown only while there are bars.
    void ShowBars(bool shown);

    ZEngine::Camera* BackgroundCamera_ = nullptr;
    ZEngine::Camera* Camera_ = nullptr;
    int FittedWidth_ = 0;  // the screen size of the last fitting
    int FittedHeight_ = 0;
};
