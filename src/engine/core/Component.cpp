#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

bool Component::IsRunning() const { return enabled_ && object_ && object_->IsActive(); }

void Component::StartRoutine(Routine routine) {
    routine.RethrowIfFailed();
    if (!routine.Done()) routines_.push_back(std::move(routine));
}

void Component::TickRoutinesAndTimers(double dt) {
    timers_.Tick(dt);
    if (routines_.empty()) return;
    // Index loop: a routine may start others on this component.
    for (std::size_t i = 0; i < routines_.size(); ++i) routines_[i].Tick(dt);
    std::erase_if(routines_, [](const Routine& r) { return r.Done(); });
}
