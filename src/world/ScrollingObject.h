// ScrollingObject: the horizontal mover of everything that scrolls. The character never moves
// sideways; the world moves past it, so every scrolling thing drives its own rigid body's
// horizontal velocity through this component. It registers with the run when created, so the
// controller can change every speed at once when the level changes and stop the whole world
// when a run ends. An object is either at rest (speed 0) or moving at the run's world speed
// (the controller's SpeedFactor x ScrollSpeed). The body's velocity is written only when the speed
// really changes; in between, physics owns it.
#pragma once

#include "engine/core/Component.h"

namespace ZEngine {
class RigidBody;
}
class RunView;

class ScrollingObject : public ZEngine::Component {
  public:
    // Takes the body of the own object and registers with Run. Leaves the body's velocity alone:
    // the object is not at rest and has speed 0 until the first speed change reaches it.
    // Throws std::runtime_error without a body or a run.
    void OnCreate() override;

    bool AtRest() const { return AtRest_; }
    // Unchanged value: nothing, even if physics has changed the body since. At rest: speed 0;
    // leaving rest: speed := the run's world speed.
    void SetAtRest(bool atRest);

    // The horizontal velocity last given to the body (negative is leftwards).
    float ScrollSpeed() const { return ScrollSpeed_; }
    // Unchanged value (float equality): nothing, the body keeps what physics made of it.
    // Otherwise the body's velocity becomes (speed, 0): the vertical part is cleared.
    void SetScrollSpeed(float speed);

    RunView* Run = nullptr;              // set by the scene
    ZEngine::RigidBody* Body = nullptr;  // the own object's body, taken at creation

  private:
    bool AtRest_ = false;
    float ScrollSpeed_ = 0.0f;
};
