// Canvas: a screen of UI. Its object's children (and their children) are the elements, drawn
// in hierarchy order, children over their parents, later siblings over earlier ones. The
// elements are laid out in a 1280 × 720 reference space that is scaled to fit the camera's pixel
// viewport, keeping its aspect and centred. The canvas belongs to its camera (set, or else the
// scene's main camera; with neither, the whole screen) and is drawn over that camera's sprites,
// in sort order. A canvas below another canvas is part of that one and is not drawn on its own.
// A world-space canvas places each element at its object's world position instead (seen through
// the canvas's camera, centred there by the element's pivot, sized in reference units at the
// canvas's scale): a layer of texts over the scene, such as score pop-ups.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"

namespace ZEngine {

class Camera;
class SceneObject;
class UiElement;

class Canvas : public Component, public Overlay {
  public:
    static constexpr float ReferenceWidth = 1280.0f;
    static constexpr float ReferenceHeight = 720.0f;

    Canvas();
    ~Canvas() override;

    void SetSortOrder(int order) { SortOrder_ = order; }
    int SortOrder() const { return SortOrder_; }
    // The camera it is laid out in; nullptr: the scene's main camera.
    void SetCamera(Camera* camera) { Camera_ = camera; }
    Camera* GetCamera() const;

    // World space: elements sit at their objects' world positions (see above).
    void SetWorldSpace(bool worldSpace) { WorldSpace_ = worldSpace; }
    bool WorldSpace() const { return WorldSpace_; }

    // What a screen reader says when this screen opens ("Help"); empty: it says nothing.
    void SetSpokenName(std::string name) { SpokenName_ = std::move(name); }
    const std::string& SpokenName() const { return SpokenName_; }

    // Where an element of this canvas is on the screen, in pixels (lower-left origin).
    ScreenRect ElementRect(const UiElement& element) const;

    // Drawn this frame: running, not inside another canvas, and its camera (if any) running.
    bool IsDrawn() const;
    bool IsRoot() const;

    // The pixels the reference space is fitted into, and the fitting.
    ScreenRect TargetRect() const;
    float Scale() const;
    ScreenRect ToScreen(const ScreenRect& reference) const;
    Vec2 ToScreen(Vec2 reference) const;
    Vec2 ToReference(Vec2 screen) const;

    // The topmost element under the screen point that catches the pointer, or nullptr.
    UiElement* Raycast(Vec2 screen) const;
    // Drawing order of canvases: later is on top. Used by the event system to pick the top hit.
    bool DrawnAfter(const Canvas& other) const;

    // Overlay.
    const Scene* OverlayScene() const override;
    bool OverlayVisible() const override { return IsDrawn(); }
    Camera* OverlayCamera() const override { return GetCamera(); }
    int OverlaySortOrder() const override { return SortOrder_; }
    void DrawOverlay(Painter& painter) override;

    static const std::vector<Canvas*>& All() { return All_; }

  private:
    void DrawObject(Painter& painter, const SceneObject& object, float opacity) const;
    UiElement* RaycastObject(const SceneObject& object, Vec2 screen) const;

    int SortOrder_ = 0;
    Camera* Camera_ = nullptr;
    bool WorldSpace_ = false;
    std::string SpokenName_;
    static inline std::vector<Canvas*> All_;
};

}  // namespace ZEngine
