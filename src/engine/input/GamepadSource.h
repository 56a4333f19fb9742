// GamepadSource: gamepads through SDL's game controller interface, as one more input source.
// Every pad that is plugged in (before or during the run) is opened and its buttons feed Input's
// pad buttons, all pads together: a button is held while any pad holds it. A pad that lets go
// or is pulled out releases only what no other pad still holds, so nothing stays pressed and
// one pad never lets go of another's button. Axes are not read: the game needs buttons only.
// Start() is the engine's business in a window; headless runs start it only when asked (tests),
// so a simulated run never reads the real devices of the machine it runs on.
#pragma once

#include <vector>

#include "engine/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace ZEngine {

class GamepadSource {
  public:
    // Starts SDL's game controller subsystem; false (and a log line) when it cannot start.
    static bool Start();
    // Closes every pad and stops the subsystem; nothing when not started.
    static void Stop();
    static bool Started() { return Started_; }

    // Handles a pad event (added, removed, button); false for any other event.
    static bool Handle(const SDL_Event& event);
    // Pads open now.
    static int Count() { return static_cast<int>(Pads_.size()); }

  private:
    struct Pad {
        int instance;  // SDL's joystick instance id
        _SDL_GameController* controller;
        unsigned held = 0;  // the pad buttons it holds, one bit each
    };
    static void Open(int deviceIndex);
    static void Close(int instance);
    // Applies one pad's press or release to Input's buttons, which all pads share.
    static void Apply(int instance, PadButton button, bool down);
    // Whether a pad other than instance holds the button.
    static bool HeldByAnother(int instance, PadButton button);

    static inline bool Started_ = false;
    static inline std::vector<Pad> Pads_;
};

}  // namespace ZEngine
