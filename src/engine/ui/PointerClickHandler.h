// PointerClickHandler: a component that the event system tells about clicks on its object (a
// press and a release over it, or over an element below it). Buttons are one; a screen
// component can be another (the about text's links).
#pragma once

#include "engine/core/Vec2.h"

namespace ZEngine {

class Camera;

struct PointerEventData {
    Vec2 position;             // where the pointer was released (screen pixels, lower-left origin)
    Vec2 pressPosition;        // where it went down
    int fingerId = -1;         // -1: the mouse or an injected pointer
    Camera* camera = nullptr;  // the camera of the canvas that was pressed, or nullptr
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    // Called on the main thread from EventSystem::Process; scene changes are allowed.
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace ZEngine
