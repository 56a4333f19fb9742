#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ZEngine {

bool Component::IsRunning() const { return enabled_ && object_ && object_->IsActive(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (object_) object_->GetScene().NoteActivationChanged();
}

void Component::NoteTicking() {
    if (mayTick) return;
    mayTick = true;
    if (object_) object_->GetScene().NoteComponentsChanged();
}

void Component::StartRoutine(Routine routine) {
    NoteTicking();
    routine.RethrowIfFailed();
    if (!routine.Done()) routines_.push_back(std::move(routine));
}

void Component::StopRoutines() {
    if (tickingRoutines_) {
        stopRequested_ = true;  // the running routine's frame must outlive this call
        return;
    }
    routines_.clear();
}

void Component::TickRoutinesAndTimers(double dt) {
    timers_.Tick(dt);
    if (routines_.empty()) return;
    tickingRoutines_ = true;
    // Index loop: a routine may start others on this component. A stop asked for by a routine
    // skips the rest and ends them all once no routine is running.
    for (std::size_t i = 0; i < routines_.size() && !stopRequested_; ++i) {
        try {
            routines_[i].Tick(dt);
        } catch (...) {
            tickingRoutines_ = false;
            throw;
        }
    }
    tickingRoutines_ = false;
    if (stopRequested_) {
        stopRequested_ = false;
        routines_.clear();
        return;
    }
    std::erase_if(routines_, [](const Routine& r) { return r.Done(); });
}

}  // namespace ZEngine
