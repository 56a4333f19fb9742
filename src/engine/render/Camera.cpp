/*
 * Maps between world units, screen pixels and viewport fractions, and keeps the list of live
 * cameras that the main-camera lookup searches. The conversions start from a pixel rectangle
 * worked out anew from the current screen size, so a resize needs no refresh. One scale, taken
 * from the height alone, serves both axes: a wider viewport shows more world.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace ZEngine {

Camera::Camera() : Sequence_(NextSequence_++) { All_.push_back(this); }

Camera::~Camera() { std::erase(All_, this); }

void Camera::SetOrthographicSize(float halfHeight) {
    // NaN fails this test too, so the divisor in PixelsPerUnit stays positive.
    if (halfHeight > 0.0f) OrthographicSize_ = halfHeight;
}

ScreenRect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {Viewport_.x * w, Viewport_.y * h, Viewport_.width * w, Viewport_.height * h};
}

bool Camera::SeesLayer(int layer) const {
    // Shifting a 32-bit mask by a negative count or by 32 and more is undefined.
    if (layer < 0 || layer > 31) return false;
    return (CullingMask_ >> layer) & 1u;
}

float Camera::PixelsPerUnit() const {
    const ScreenRect r = PixelRect();
    // 1080 pixels of height at size 5 give 1080 / 10 = 108.
    return r.height / (2.0f * OrthographicSize_);
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    const ScreenRect r = PixelRect();
    const float ppu = PixelsPerUnit();
    const Vec2 c = Object().Position();
    return {r.x + r.width * 0.5f + (world.x - c.x) * ppu, r.y + r.height * 0.5f + (world.y - c.y) * ppu};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const ScreenRect r = PixelRect();
    const float ppu = PixelsPerUnit();
    const Vec2 c = Object().Position();
    // Without height there is no scale to divide by, so the camera's centre stands in.
    if (ppu <= 0.0f) return c;
    return {c.x + (screen.x - (r.x + r.width * 0.5f)) / ppu,
            c.y + (screen.y - (r.y + r.height * 0.5f)) / ppu};
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    const ScreenRect r = PixelRect();
    const Vec2 s = WorldToScreenPoint(world);
    if (r.width <= 0.0f || r.height <= 0.0f) return {0.0f, 0.0f};
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height};
}

Rect Camera::WorldView() const {
    const ScreenRect r = PixelRect();
    const float ppu = PixelsPerUnit();
    const Vec2 c = Object().Position();
    const float halfW = ppu > 0.0f ? r.width * 0.5f / ppu : 0.0f;
    return {{c.x - halfW, c.y - OrthographicSize_}, {c.x + halfW, c.y + OrthographicSize_}};
}

Camera* Camera::Main() {
    const Scene* scene = Scene::Current();
    for (Camera* camera : All_) {
        if (!camera->IsRunning()) continue;
        // With no current scene, a camera from any scene will do.
        if (scene && &camera->Object().GetScene() != scene) continue;
        if (camera->Object().Tag() == MainCameraTag) return camera;
    }
    return nullptr;
}

}  // namespace ZEngine
