/*
 * Shows and flickers the flames while the owner burns, and hides them and rewinds the clock
 * otherwise.
 */
#include "gamescene/FireballFlames.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/Character.h"

using namespace ZEngine;

void FireballFlames::OnCreate() {
    Renderer_ = Object().GetComponent<SpriteRenderer>();
    if (!Renderer_) throw std::runtime_error("FireballFlames needs a SpriteRenderer on " + Object().Path());
    Renderer_->SetEnabled(false);
}

void FireballFlames::OnFrame() {
    // The check for empty Frames also keeps the modulo below from dividing by zero.
    const bool burning = Owner && Owner->InTacoTime() && !Owner->IsDead() && !Frames.empty();
    if (!burning) {
        Renderer_->SetEnabled(false);
        Time_ = 0.0f;
        return;
    }
    Renderer_->SetEnabled(true);
    Time_ += Time::DeltaTime();
    // At 12 frames a second, 0.5 s gives 6; with four frames that wraps to index 2.
    const int index = static_cast<int>(std::floor(Time_ * FrameRate)) % static_cast<int>(Frames.size());
    // The sprite is replaced only when the index changes or the renderer has none.
    if (index == Shown_ && Renderer_->GetSprite()) return;
    Shown_ = index;
    Renderer_->SetSprite(Frames[static_cast<std::size_t>(index)]);
}
