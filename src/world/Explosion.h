// Explosion: the single explosion effect. A blown-up wall moves it to where the wall stood and
// sets it scrolling and animating; the end of its animation calls OnEnd, which hides and stops it.
#pragma once

#include "engine/core/Component.h"

class ScrollingObject;

class Explosion : public ZEngine::Component {
  public:
    // Takes the own ScrollingObject and puts it at rest.
    void OnCreate() override;
    // Called by the explosion animation when it ends: hides the explosion and puts the scroller
    // at rest.
    void OnEnd();

    class ScrollingObject* ScrollingObject = nullptr;
};
