// SpawnObject: the base of every pooled item (Object Pool). It knows whether it is out of play
// (parked), remembers where to park, and stops or starts the ScrollingObject on its own object
// (if there is one) when it is returned or spawned. A parked object's body (if it has one) is
// out of the physics world, so the parked part of a pool costs a physics step nothing, and its
// own component is switched off, so its hooks cost a frame nothing until the next spawn (after
// its first frame: a switched-off component would never get that).
// Subclasses extend Destroy and Initialize and call the base first: the base Initialize records
// the parking point before a subclass moves the object to its spawn position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace ZEngine {
class RigidBody;
}
class ScrollingObject;

class SpawnObject : public ZEngine::Component {
  public:
    // Marks the object parked, takes the own ScrollingObject and body (either may be absent), puts
    // the scroller at rest and takes the body out of simulation.
    // Subclasses with a creation step of their own call this first.
    void OnCreate() override;
    // Parked at its first frame (the usual case: pools make their objects parked): switches the
    // component off. Subclasses with a first frame of their own call this last.
    void OnFirstFrame() override;

    // Parks the object at its recorded parking point, puts its scroller at rest and takes its
    // body out of simulation. An object already parked (also one never spawned) is neither moved
    // nor touched. The component is switched off once its first frame is done.
    virtual void Destroy();
    // Puts the object into play: its body back into simulation, its current position recorded as
    // the parking point, its scroller started at the world speed, the component switched on. Works
    // from parked and in-play alike.
    virtual void Initialize();

    // Out of play: true from creation until the first spawn and after every Destroy.
    bool IsDestroyed() const { return IsDestroyed_; }
    // Where Destroy parks the object: its position when it was last spawned.
    ZEngine::Vec2 Offscreen() const { return Offscreen_; }
    ScrollingObject* Scroller() const { return ScrollingObject_; }

  protected:
    // For an object still in play that nothing can reach any more (past the left edge): its
    // body leaves the physics world and, being kinematic, coasts on exactly as it would have
    // moved, until the next spawn puts it back. Nothing can reach it, so its hooks stop too.
    // Parked or without a body: nothing.
    void CoastOutOfReach();

  private:
    // Out of play or out of reach, nothing in this component's frame hook has anything to do.
    void StopHooks();

    bool IsDestroyed_ = true;
    ZEngine::Vec2 Offscreen_;
    ScrollingObject* ScrollingObject_ = nullptr;  // absent: spawning moves nothing
    ZEngine::RigidBody* Body_ = nullptr;          // absent: nothing to take out of the world
};
