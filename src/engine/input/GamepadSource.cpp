/*
 * Turns SDL controller events into presses and releases of the pad buttons Input shares between
 * all pads. Handle routes each event: device events add or remove entries in the list of open
 * pads, and button events go through a translation to Apply. Every entry carries a bit mask of the
 * buttons that pad holds, and a release reaches Input only after the other masks have been
 * checked. Start has to succeed before an added pad is opened; Stop empties the list again.
 */
#include "engine/input/GamepadSource.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace ZEngine {

namespace {

// Returns false for a button with no counterpart here and leaves the output unset, so callers must
// test the result before reading it.
bool PadButtonFor(Uint8 sdlButton, PadButton& button) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            button = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            button = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            button = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            button = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            button = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            button = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            button = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            button = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            button = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            button = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

// The enum value is the bit position: A is 0 and gives 1, Start is 5 and gives 32. Held masks are
// unsigned, hence the limit asserted below.
unsigned Bit(PadButton button) { return 1u << static_cast<unsigned>(button); }
static_assert(static_cast<unsigned>(PadButton::Count) <= 32, "one bit a button");

}  // namespace

// A repeated call returns early, because SDL counts subsystem starts and Stop quits only once.
bool GamepadSource::Start() {
    if (Started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("gamepads are not available: ") + SDL_GetError());
        return false;
    }
    // Pads already plugged in arrive as "added" events with the first pump.
    Started_ = true;
    return true;
}

// Pads are closed while the subsystem still runs. Clearing the list drops the held masks, so the
// shared buttons are released in one sweep instead of pad by pad.
void GamepadSource::Stop() {
    if (!Started_) return;
    for (const Pad& pad : Pads_) SDL_GameControllerClose(pad.controller);
    Pads_.clear();
    Input::ReleasePadButtons();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Started_ = false;
}

bool GamepadSource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad, which is a device index; for removal and button events it is the
            // instance id. The two numbers are not interchangeable.
            if (Started_) Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (PadButtonFor(event.cbutton.button, button))
                Apply(event.cbutton.which, button, event.type == SDL_CONTROLLERBUTTONDOWN);
            // Also true for a button without a counterpart: the event was a pad event and is used
            // up, though nothing changed.
            return true;
        }
        default:
            return false;
    }
}

void GamepadSource::Open(int deviceIndex) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // The same pad can be announced twice (at start and by the first pump).
    if (std::any_of(Pads_.begin(), Pads_.end(), [&](const Pad& p) { return p.instance == instance; })) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("cannot open a gamepad: ") + SDL_GetError());
        return;
    }
    // The id is read from the opened controller, since later events name the pad by it. The mask
    // starts at 0.
    Pads_.push_back({SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller, 0});
    Log::Info(std::string("gamepad connected: ") +
              (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed"));
}

void GamepadSource::Close(int instance) {
    const auto pad =
        std::find_if(Pads_.begin(), Pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    if (pad == Pads_.end()) return;
    SDL_GameControllerClose(pad->controller);
    // Copied before the erase, which invalidates the iterator; the loop below still needs the
    // mask.
    const unsigned held = pad->held;
    Pads_.erase(pad);
    // Whatever the pad held is let go now, not when it is plugged in again; another pad's stays.
    for (std::size_t b = 0; b < static_cast<std::size_t>(PadButton::Count); ++b) {
        const auto button = static_cast<PadButton>(b);
        if ((held & Bit(button)) && !HeldByAnother(instance, button)) Input::ApplyPadButton(button, false);
    }
    Log::Info("gamepad disconnected");
}

void GamepadSource::Apply(int instance, PadButton button, bool down) {
    const auto pad =
        std::find_if(Pads_.begin(), Pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    if (pad == Pads_.end()) return;  // a pad not opened (yet, or any more)
    if (down) {
        // The mask is updated even if another pad already holds the button. With two pads on A,
        // the first release only clears that pad's bit, and the second one reaches Input.
        pad->held |= Bit(button);
        Input::ApplyPadButton(button, true);
        return;
    }
    pad->held &= ~Bit(button);
    if (!HeldByAnother(instance, button)) Input::ApplyPadButton(button, false);
}

// Skips the asking pad, so the answer is the same whether or not its own bit or entry has been
// removed yet.
bool GamepadSource::HeldByAnother(int instance, PadButton button) {
    return std::any_of(Pads_.begin(), Pads_.end(),
                       [&](const Pad& p) { return p.instance != instance && (p.held & Bit(button)); });
}

}  // namespace ZEngine
