// Blinking: flashes its own scene object by showing and hiding it every BlinkTime seconds.
// Either for ever from creation (AutoBlink), or for about a given time, after which the object
// settles shown or hidden as IsActiveWhenNotBlinking says, however many toggles were made.
// The timers keep running while the object is hidden (it hides itself) and stand still while
// the game is paused.
#pragma once

#include "engine/core/Component.h"

class Blinking : public ZEngine::Component {
  public:
    bool AutoBlink = false;                // blink for ever from creation
    float BlinkTime = 0.5f;                // seconds between two toggles
    bool IsActiveWhenNotBlinking = false;  // the state a counted blink settles in

    // Blinks for about totalTime seconds: totalTime / BlinkTime toggles (truncated), then one
    // more call BlinkTime later that settles. A Blink during a running one replaces the count and
    // adds a second timer on the same count; whichever reaches the count first ends both.
    void Blink(float totalTime);
    // Blink(5 s).
    void Blink() { Blink(DefaultBlinkDuration); }
    // Ends a counted blink now, settled as IsActiveWhenNotBlinking says; with none running,
    // nothing changes. An AutoBlink goes on.
    void StopBlinking();

    void OnCreate() override;

  private:
    static constexpr float DefaultBlinkDuration = 5.0f;

    void BlinkUpdate();
    void AutoBlinkUpdate();
    void Toggle();
    // Ends the counted blink: timers cancelled, final state, count back to 0.
    void Settle();

    int MaxBlinks = 0;       // toggles of the current counted blink
    int TotalBlinks = 0;     // toggles done so far in it
    bool Blinking_ = false;  // a counted blink is running
};
