/*
 * Fits a camera to a wanted picture shape and fills the rest of the screen with plain bars.
 * OnCreate finds the camera and does the first fitting, OnFrame repeats it when the screen's size
 * differs from the one SetCamera stored, and SetCamera tells ShowBars whether bars are needed. The
 * position and size getters read the camera's viewport at each call, so they follow the latest
 * fitting without keeping a copy.
 */
#include "presentation/FixedAspectRatio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace ZEngine;

namespace {

// Two decimals, cut off rather than rounded, in float arithmetic as the fitting is specified.
float TwoDecimals(float x) {
    // 16:9 is 1.777..., which scales to 177.7 and is cut to 177, giving 1.77; a 1366 x 768 screen
    // (1.7786) gives 1.77 too and so counts as a match.
    const float scaled = x * 100.0f;
    return static_cast<float>(static_cast<int>(scaled)) / 100.0f;
}

float ScreenW() { return static_cast<float>(Screen::Width()); }
float ScreenH() { return static_cast<float>(Screen::Height()); }

}  // namespace

void FixedAspectRatio::OnCreate() {
    Camera_ = Object().GetComponent<Camera>();
    if (Camera_ == nullptr) Camera_ = Camera::Main();
    if (Camera_ == nullptr) {
        Log::Error("No camera available");
        return;
    }
    SetCamera();
}

void FixedAspectRatio::OnFrame() {
    // OnCreate may have found no camera, and SetCamera uses the pointer without a test.
    if (Camera_ == nullptr) return;
    if (Screen::Width() == FittedWidth_ && Screen::Height() == FittedHeight_) return;
    SetCamera();
}

void FixedAspectRatio::SetCamera() {
    // Stored before the early return below, so a matching screen is also remembered and not fitted
    // again at every frame.
    FittedWidth_ = Screen::Width();
    FittedHeight_ = Screen::Height();
    const float a = ScreenW() / ScreenH();
    const float p = PreferredAspectRatio;
    if (TwoDecimals(a) == TwoDecimals(p)) {
        Camera_->SetViewport({0.0f, 0.0f, 1.0f, 1.0f});
        ShowBars(false);
        return;
    }
    // The size is written 1 - (1 - q) on purpose: it may differ from q in the last bit, and the
    // offsets are computed from the same 1 - q.
    if (a > p) {
        // On 2000 x 900 with 16:9, a is 2.222 and q is 0.8: the picture is 1600 pixels wide with a
        // bar of 200 on each side.
        const float q = p / a;
        Camera_->SetViewport({(1.0f - q) * 0.5f, 0.0f, 1.0f - (1.0f - q), 1.0f});
    } else {
        // On 1024 x 768 with 16:9, q is 0.75: the picture is 576 pixels high with bars of 96.
        const float q = a / p;
        Camera_->SetViewport({0.0f, (1.0f - q) * 0.5f, 1.0f, 1.0f - (1.0f - q)});
    }
    ShowBars(true);
}

void FixedAspectRatio::ShowBars(bool shown) {
    if (!shown) {
        if (BackgroundCamera_ != nullptr) BackgroundCamera_->Object().SetActive(false);
        return;
    }
    if (BackgroundCamera_ == nullptr) {
        SceneObject& o = Object().GetScene().CreateObject("BackgroundCamera");
        BackgroundCamera_ = &o.AddComponent<Camera>();
        // The lowest depth there is, so that it draws before every other camera.
        BackgroundCamera_->SetDepth(static_cast<float>(std::numeric_limits<int>::min()));
        BackgroundCamera_->SetClearMode(Camera::ClearMode::SolidColor);
        BackgroundCamera_->SetCullingMask(0);
        BackgroundCamera_->SetViewport({0.0f, 0.0f, 1.0f, 1.0f});
    }
    // Set at each showing, not just at creation, so a changed BackgroundColor takes effect with
    // the next fitting that has bars.
    BackgroundCamera_->SetClearColor(BackgroundColor);
    BackgroundCamera_->Object().SetActive(true);
}

int FixedAspectRatio::XOffset() const { return static_cast<int>(ScreenW() * Camera_->Viewport().x); }
int FixedAspectRatio::YOffset() const { return static_cast<int>(ScreenH() * Camera_->Viewport().y); }
int FixedAspectRatio::ScreenWidth() const { return static_cast<int>(ScreenW() * Camera_->Viewport().width); }
int FixedAspectRatio::ScreenHeight() const {
    return static_cast<int>(ScreenH() * Camera_->Viewport().height);
}

::ScreenRect FixedAspectRatio::ScreenRect() const {
    const ::ScreenRect v = Camera_->Viewport();
    return {v.x * ScreenW(), v.y * ScreenH(), v.width * ScreenW(), v.height * ScreenH()};
}

Vec2 FixedAspectRatio::MousePosition() const {
    // Not clamped: a pointer over the left or lower bar gives a negative coordinate.
    const Vec2 pointer = Input::PointerPosition();
    return {pointer.x - static_cast<float>(XOffset()), pointer.y - static_cast<float>(YOffset())};
}

Vec2 FixedAspectRatio::GuiMousePosition() const {
    const Vec2 gui = Screen::ToTopLeft(Input::PointerPosition());
    const ::ScreenRect v = Camera_->Viewport();
    const float left = v.x * ScreenW();
    const float bottom = v.y * ScreenH();
    // The bars are symmetric, so the vertical range is the same measured from either edge.
    return {std::clamp(gui.x, left, left + v.width * ScreenW()),
            std::clamp(gui.y, bottom, bottom + v.height * ScreenH())};
}
