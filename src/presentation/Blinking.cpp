/*
 * Flips the object's active flag from named repeating timers: one runs on from creation, the other
 * counts its calls and cancels itself.
 */
#include "presentation/Blinking.h"

#include "engine/core/SceneObject.h"

using namespace ZEngine;

void Blinking::OnCreate() {
    if (!AutoBlink) return;
    Repeat("AutoBlinkUpdate", BlinkTime, BlinkTime, [this] { AutoBlinkUpdate(); });
}

void Blinking::Blink(float totalTime) {
    MaxBlinks = static_cast<int>(totalTime / BlinkTime);
    Blinking_ = true;
    Repeat("BlinkUpdate", BlinkTime, BlinkTime, [this] { BlinkUpdate(); });
}

void Blinking::BlinkUpdate() {
    Toggle();
    const int n = TotalBlinks;
    TotalBlinks = n + 1;
    // n is the count before this call: 5 s at 0.5 s gives MaxBlinks 10, so the eleventh call
    // settles.
    if (n != MaxBlinks) return;
    Settle();
}

void Blinking::StopBlinking() {
    if (!Blinking_) return;
    Settle();
}

void Blinking::Settle() {
    CancelRepeat("BlinkUpdate");
    Object().SetActive(IsActiveWhenNotBlinking);
    TotalBlinks = 0;
    Blinking_ = false;
}

void Blinking::AutoBlinkUpdate() { Toggle(); }

void Blinking::Toggle() { Object().SetActive(!Object().ActiveSelf()); }
