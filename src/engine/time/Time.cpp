#include "engine/time/Time.h"

#include <algorithm>

namespace ZEngine {

int Time::BeginFrame(float unscaledSeconds) {
    if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    UnscaledDeltaTime_ = unscaledSeconds;
    DeltaTime_ = unscaledSeconds * TimeScale_;
    UnscaledTime_ += unscaledSeconds;
    GameTime_ += DeltaTime_;
    ++FrameCount_;
    StepAccumulator_ += DeltaTime_;
    int steps = 0;
    // A small tolerance so that 0.02 s frames give exactly one step despite rounding.
    while (StepAccumulator_ + 1e-7 >= FixedStep && steps < MaxStepsPerFrame) {
        StepAccumulator_ -= FixedStep;
        ++steps;
    }
    if (steps == MaxStepsPerFrame && StepAccumulator_ > FixedStep) StepAccumulator_ = 0.0;
    return steps;
}

void Time::Reset() {
    DeltaTime_ = UnscaledDeltaTime_ = 0.0f;
    TimeScale_ = 1.0f;
    GameTime_ = UnscaledTime_ = StepAccumulator_ = 0.0;
    FrameCount_ = 0;
    InPhysicsStep_ = false;
    Stage_ = Stage::Late;
}

float Time::StepFraction() {
    // The step tolerance can leave the accumulator a hair below 0.
    return std::clamp(static_cast<float>(StepAccumulator_ / FixedStep), 0.0f, 1.0f);
}

}  // namespace ZEngine
