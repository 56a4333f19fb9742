// Runner: the character as the run's controller sees it. The controller sets the character's
// gravity, speed and Taco Time look, and watches it land after a death; it takes nothing else.
#pragma once

#include "engine/core/Vec2.h"

class Runner {
  public:
    // The run's gravity factor, set once on the first frame.
    virtual void SetGravityScale(float scale) = 0;
    // The running animation's speed, which follows the world's.
    virtual void SetAnimationSpeed(float speed) = 0;
    // Switches the fireball look on or off; unchanged: nothing.
    virtual void SetInTacoTime(bool inTacoTime) = 0;
    virtual ZEngine::Vec2 Position() const = 0;
    // The height it stands at on the ground.
    virtual float GroundHeight() const = 0;

  protected:
    ~Runner() = default;
};
