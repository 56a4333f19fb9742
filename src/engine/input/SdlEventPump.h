// SdlEventPump: reads SDL's event queue once per frame and turns it into Input state (mouse,
// touches as touches and as the primary pointer, keyboard, text, gamepads through GamepadSource),
// and into calls to the game loop's callbacks for what is not input: quit, window size change,
// focus lost / gained, and the system sending the application to the background / bringing it back.
// Does nothing when SDL's event system has not been started (headless runs without video).
#pragma once

#include <functional>

namespace ZEngine {

class SdlEventPump {
  public:
    struct Callbacks {
        std::function<void()> quit;
        // The window's new size in pixels.
        std::function<void(int width, int height)> windowResized;
        // true: focus gained; false: lost.
        std::function<void(bool focused)> focusChanged;
        // true: about to go to the background; false: back in the foreground.
        std::function<void(bool background)> backgroundChanged;
    };

    // Replaces the callbacks; empty ones are not called.
    static void SetCallbacks(Callbacks callbacks) { Callbacks_ = std::move(callbacks); }
    // Reads every pending event; call right after Input::BeginFrame.
    static void Pump();

  private:
    static inline Callbacks Callbacks_;
};

}  // namespace ZEngine
