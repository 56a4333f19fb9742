// SpawnObject: the base of every pooled item (Object Pool). It knows whether it is out of play
// (parked), remembers where to park, and stops or starts the ScrollingObject on its own object
// (if there is one) when it is returned or spawned. Subclasses extend Destroy and Initialize and
// call the base first: the base Initialize records the parking point before a subclass moves the
// object to its spawn position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

class ScrollingObject;

class SpawnObject : public ZEngine::Component {
  public:
    // Marks the object parked, takes the own ScrollingObject (may be absent) and puts it at rest.
    // Subclasses with a creation step of their own call this first.
    void OnCreate() override;

    // Parks the object at its recorded parking point and puts its scroller at rest. An object
    // already parked (also one never spawned) is neither moved nor touched.
    virtual void Destroy();
    // Puts the object into play: records its current position as the parking point and starts
    // its scroller at the world speed. Works from parked and in-play alike.
    virtual void Initialize();

    // Out of play: true from creation until the first spawn and after every Destroy.
    bool IsDestroyed() const { return IsDestroyed_; }
    // Where Destroy parks the object: its position when it was last spawned.
    ZEngine::Vec2 Offscreen() const { return Offscreen_; }
    ScrollingObject* Scroller() const { return ScrollingObject_; }

  private:
    bool IsDestroyed_ = true;
    ZEngine::Vec2 Offscreen_;
    ScrollingObject* ScrollingObject_ = nullptr;  // absent: spawning moves nothing
};
