/*
 * Slides a score pop-up along a short straight path and retires it after a fixed time. Show sets
 * both ends and starts the ShowText routine; OnFrame does the moving.
 */
#include "presentation/ScoringText.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "world/RunView.h"

using namespace ZEngine;

namespace {
constexpr Vec2 FloatPath{-10.0f, 10.0f};
}

void ScoringText::OnFirstFrame() {
    // Read before the change of parent and written back after it, so the placement carries over.
    const Vec2 local = Object().LocalPosition();
    Object().SetParent(&Run->ScorePopUpLayer());
    Object().SetLocalPosition(local);
    SpawnObject::OnFirstFrame();
}

void ScoringText::OnFrame() {
    if (!IsShowing_ || !Run->IsUpdating()) return;
    TotalTime_ += Time::DeltaTime();
    // Half the elapsed seconds: 1 s gives 0.5, and from 2 s on t stays at 1.
    const float t = std::clamp(TotalTime_ * 0.5f, 0.0f, 1.0f);
    // This form lands exactly on FinalPosition at t = 1.
    Object().SetPosition(StartPosition * (1.0f - t) + FinalPosition * t);
}

void ScoringText::Show() {
    StartPosition = KeptInArea(Object().Position());
    // Measured from the clamped start, then clamped itself, so near an edge the path gets shorter.
    FinalPosition = KeptInArea(StartPosition + FloatPath);
    Object().SetPosition(StartPosition);
    SetIsShowing(true);
    StartRoutine(ShowText());
}

Vec2 ScoringText::KeptInArea(Vec2 p) const {
    return {std::clamp(p.x, AreaMin.x, AreaMax.x), std::clamp(p.y, AreaMin.y, AreaMax.y)};
}

void ScoringText::SetIsShowing(bool showing) {
    if (showing == IsShowing_) return;
    IsShowing_ = showing;
    if (showing) TotalTime_ = 0.0f;
}

Routine ScoringText::ShowText() {
    co_await WaitSeconds{TimeShown};
    SetIsShowing(false);
    Destroy();
}
