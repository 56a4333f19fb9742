// Component: a piece of behaviour attached to a scene object (the Component and Update Method
// patterns). The scene calls its hooks:
//   OnCreate        once, when its object has been built (all sibling components exist)
//   OnActivated     each time its object becomes active in the hierarchy (also right after OnCreate)
//   OnDeactivated   each time its object stops being active
//   OnFirstFrame    once, at the start of the first frame in which it is active and enabled
//   OnFrame         every frame while active and enabled
//   OnPhysicsStep   every fixed physics step while active and enabled, before the world steps
//   OnSolidContact / OnTriggerContact  when a contact of its object's colliders begins; called
//                   after the world step, so handlers may change bodies and colliders
//   OnApplicationPause  when the system pauses (true) or resumes (false) the application
//   OnApplicationLeave  when the player leaves: the program is about to end (quit, window closed,
//                   signal), or the page is hidden or unloaded (it may come back); the last
//                   chance to keep what the player earned
//   OnTransformSet  when code sets its object's position or rotation (bodies follow)
// A component also owns routines (ended with it) and repeating timers (which keep running
// while its object is hidden, but stand still at time scale 0).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/RepeatingTimers.h"
#include "engine/time/Routine.h"

namespace ZEngine {

class SceneObject;
class PolygonCollider;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void OnCreate() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnSolidContact(PolygonCollider& /*other*/) {}
    virtual void OnTriggerContact(PolygonCollider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationLeave() {}
    virtual void OnTransformSet() {}

    SceneObject& Object() const { return *Object_; }
    // A disabled component gets no per-frame, per-step or first-frame calls.
    bool Enabled() const { return Enabled_; }
    void SetEnabled(bool enabled);
    // Active and enabled: whether the per-frame hooks run.
    bool IsRunning() const;

    // Starts a routine owned by this component; it runs until its first wait right here.
    void StartRoutine(Routine routine);
    // Ends every routine of this component; safe from inside one of them (they end after it yields).
    void StopRoutines();
    bool HasRoutines() const { return !Routines_.empty(); }

    // Calls fn after delay seconds, then every period seconds (once when period <= 0).
    void Repeat(std::string name, double delay, double period, std::function<void()> fn) {
        NoteTicking();
        Timers_.Repeat(std::move(name), delay, period, std::move(fn));
    }
    // Stops every timer of this name on this component.
    void CancelRepeat(std::string_view name) { Timers_.Cancel(name); }
    bool IsRepeating(std::string_view name) const { return Timers_.IsRunning(name); }

    // Engine internals.
    void Attach(SceneObject& object) { Object_ = &object; }
    void TickRoutinesAndTimers(double dt);
    // No routine and no timer: ticking would do nothing (most components, every frame).
    bool Idle() const { return Routines_.empty() && Timers_.Empty(); }
    bool firstFrameDone = false;
    bool created = false;
    // Whether this component's class overrides OnFrame / OnPhysicsStep (AddComponent sets them):
    // the scene calls only those, since the base hooks do nothing.
    bool hasFrameHook = true;
    bool hasPhysicsStepHook = true;
    // Likewise for OnTransformSet: moving an object calls only the components that follow it.
    bool hasTransformHook = true;
    // Likewise for OnSolidContact / OnTriggerContact: trigger contacts nobody hears are not made.
    bool hasContactHook = true;
    // Has had a routine or a timer: from then on the scene ticks it every frame.
    bool mayTick = false;

  private:
    void NoteTicking();

    SceneObject* Object_ = nullptr;
    bool Enabled_ = true;
    std::vector<Routine> Routines_;
    bool TickingRoutines_ = false;  // routines are being resumed: stopping waits for the end
    bool StopRequested_ = false;
    RepeatingTimers Timers_;
};

}  // namespace ZEngine
