#include "engine/time/Time.h"

#include <algorithm>

namespace ZEngine {

int Time::BeginFrame(float unscaledSeconds) {
    if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
    unscaledDeltaTime_ = unscaledSeconds;
    deltaTime_ = unscaledSeconds * timeScale_;
    unscaledTime_ += unscaledSeconds;
    gameTime_ += deltaTime_;
    ++frameCount_;
    stepAccumulator_ += deltaTime_;
    int steps = 0;
    // A small tolerance so that 0.02 s frames give exactly one step despite rounding.
    while (stepAccumulator_ + 1e-7 >= FixedStep && steps < MaxStepsPerFrame) {
        stepAccumulator_ -= FixedStep;
        ++steps;
    }
    if (steps == MaxStepsPerFrame && stepAccumulator_ > FixedStep) stepAccumulator_ = 0.0;
    return steps;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    timeScale_ = 1.0f;
    gameTime_ = unscaledTime_ = stepAccumulator_ = 0.0;
    frameCount_ = 0;
    inPhysicsStep_ = false;
    stage_ = Stage::Late;
}

float Time::StepFraction() {
    // The step tolerance can leave the accumulator a hair below 0.
    return std::clamp(static_cast<float>(stepAccumulator_ / FixedStep), 0.0f, 1.0f);
}

}  // namespace ZEngine
