// UiElement: the base of everything drawn on a canvas (images, labels, buttons, input fields).
// An element is shown when it runs (its object active in the hierarchy, enabled) and its canvas
// is drawn. Its rectangle is the UiRect on its object, or its parent element's rectangle, or the
// whole canvas. Opacity and interactability come down from the ControlGroups above it.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Screen.h"

namespace ZEngine {

class Canvas;
class Painter;
class UiRect;

class UiElement : public Component {
  public:
    UiElement();
    ~UiElement() override;

    // The canvas it is on: the nearest Canvas on its object or above; nullptr when none.
    Canvas* GetCanvas() const;
    // Shown now (running, on a canvas that is drawn).
    bool IsShown() const;
    // Its rectangle in reference units and in screen pixels (lower-left origin).
    ScreenRect ReferenceRect() const;
    ScreenRect ScreenRectangle() const;
    // The product of the opacities of the ControlGroups on its object and above.
    float GroupOpacity() const;
    // Every ControlGroup on its object and above is interactable.
    bool GroupsInteractable() const;
    // Whether pointer tests may hit it: a raycast target under groups that block raycasts.
    bool BlocksPointer() const;

    // Whether this element catches the pointer (pointer-over-UI, clicks). Default true.
    void SetRaycastTarget(bool target) { RaycastTarget_ = target; }
    bool RaycastTarget() const { return RaycastTarget_; }

    // Draws itself into rect (screen pixels) at this opacity. No scene changes here.
    virtual void Draw(Painter& painter, const ScreenRect& rect, float opacity) = 0;

  private:
    bool RaycastTarget_ = true;
};

}  // namespace ZEngine
