#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace ZEngine {

bool Component::IsRunning() const { return Enabled_ && Object_ && Object_->IsActive(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == Enabled_) return;
    Enabled_ = enabled;
    if (Object_) Object_->GetScene().NoteActivationChanged();
}

void Component::NoteTicking() {
    if (mayTick) return;
    mayTick = true;
    if (Object_) Object_->GetScene().NoteComponentsChanged();
}

void Component::StartRoutine(Routine routine) {
    NoteTicking();
    routine.RethrowIfFailed();
    if (!routine.Done()) Routines_.push_back(std::move(routine));
}

void Component::StopRoutines() {
    if (TickingRoutines_) {
        StopRequested_ = true;  // the running routine's frame must outlive this call
        return;
    }
    Routines_.clear();
}

void Component::TickRoutinesAndTimers(double dt) {
    Timers_.Tick(dt);
    if (Routines_.empty()) return;
    TickingRoutines_ = true;
    // Index loop: a routine may start others on this component. A stop asked for by a routine
    // skips the rest and ends them all once no routine is running.
    for (std::size_t i = 0; i < Routines_.size() && !StopRequested_; ++i) {
        try {
            Routines_[i].Tick(dt);
        } catch (...) {
            TickingRoutines_ = false;
            throw;
        }
    }
    TickingRoutines_ = false;
    if (StopRequested_) {
        StopRequested_ = false;
        Routines_.clear();
        return;
    }
    std::erase_if(Routines_, [](const Routine& r) { return r.Done(); });
}

}  // namespace ZEngine
