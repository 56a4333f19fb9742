// GamepadSource: gamepads through SDL's game controller interface, as one more input source.
// Every pad that is plugged in (before or during the run) is opened and its buttons feed Input's
// pad buttons, all pads together; a pad pulled out is closed and whatever it held is released,
// so nothing stays pressed. Axes are not read: the game needs buttons only.
// Start() is the engine's business in a window; headless runs start it only when asked (tests),
// so a simulated run never reads the real devices of the machine it runs on.
#pragma once

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace ZEngine {

class GamepadSource {
  public:
    // Starts SDL's game controller subsystem; false (and a log line) when it cannot start.
    static bool Start();
    // Closes every pad and stops the subsystem; nothing when not started.
    static void Stop();
    static bool Started() { return started_; }

    // Handles a pad event (added, removed, button); false for any other event.
    static bool Handle(const SDL_Event& event);
    // Pads open now.
    static int Count() { return static_cast<int>(pads_.size()); }

  private:
    struct Pad {
        int instance;  // SDL's joystick instance id
        _SDL_GameController* controller;
    };
    static void Open(int deviceIndex);
    static void Close(int instance);

    static inline bool started_ = false;
    static inline std::vector<Pad> pads_;
};

}  // namespace ZEngine
