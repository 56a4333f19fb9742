/*
 * Drains SDL's queue in one loop and routes each event by its type. Window and application events
 * end in whichever callbacks are set. Mouse, touch, key and text events pass through the small
 * translators in the unnamed namespace and then into Input, and whatever is left goes to
 * GamepadSource. Mouse and touch positions reach Input in the same form, game pixels counted from
 * the bottom, although SDL reports them in two different ways.
 */
#include "engine/input/SdlEventPump.h"

#include <SDL.h>

#include "engine/input/GamepadSource.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace ZEngine {

namespace {

// Works on keycodes, so the keyboard layout decides which physical key counts as P or M. For a key
// not listed it returns false and leaves key unset, so the caller must test the result before
// using it.
bool KeyFor(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Return;
            return true;
        case SDLK_ESCAPE:
        // Android's back button arrives as this key, so it acts like Escape.
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        case SDLK_p:
            key = Key::P;
            return true;
        case SDLK_m:
            key = Key::M;
            return true;
        case SDLK_F11:
            key = Key::F11;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_TAB:
            key = Key::Tab;
            return true;
        default:
            return false;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, while here right comes before middle, so a
// cast would not do. Other buttons give -1, which Pump passes on to Input without a check of its
// own.
int ButtonFor(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// SDL gives window units from the top; the game's screen counts pixels from the bottom. Without
// a window (events pushed by tests) units are pixels.
Vec2 FromWindow(Uint32 windowId, int x, int y) {
    const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return Screen::FromTopLeft(at);
    // The size is asked for on each event, so positions follow a resize at once.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Screen::FromWindow(at, w, h);
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, so no window
// size is needed. On a 1280 by 720 screen, (0.25, 0.25) becomes (320, 540): a quarter down from
// the top is three quarters up from the bottom.
Vec2 FromTouch(float x, float y) {
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

}  // namespace

void SdlEventPump::Pump() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Callbacks_.quit) Callbacks_.quit();
                break;
            // The warning comes before the switch to the background, the all-clear only once the
            // return is complete.
            case SDL_APP_WILLENTERBACKGROUND:
                if (Callbacks_.backgroundChanged) Callbacks_.backgroundChanged(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (Callbacks_.backgroundChanged) Callbacks_.backgroundChanged(false);
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for size changes made by the program as well as by the user; its
                // RESIZED event would miss the former.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (Callbacks_.windowResized) Callbacks_.windowResized(e.window.data1, e.window.data2);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    if (Callbacks_.focusChanged) Callbacks_.focusChanged(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    if (Callbacks_.focusChanged) Callbacks_.focusChanged(true);
                } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                           e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // A browser tab going out of sight, a window minimised.
                    if (Callbacks_.backgroundChanged) Callbacks_.backgroundChanged(true);
                } else if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    if (Callbacks_.backgroundChanged) Callbacks_.backgroundChanged(false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches come as touches
                Input::ApplyMouseButton(ButtonFor(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                        FromWindow(e.button.windowID, e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse motion out of finger movement under this id. Letting it
                // through would report one finger twice, here and as a touch.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::ApplyMouseMove(FromWindow(e.motion.windowID, e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            // The braces give phase its own scope; without them the later case labels would jump
            // past its initialisation, which does not compile.
            case SDL_FINGERUP: {
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                Input::ApplyTouch(static_cast<int>(e.tfinger.fingerId), phase,
                                  FromTouch(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key key;
                // SDL repeats the key-down event while a key is held, and repeats are not filtered
                // here, so Input can be told "down" several times before one "up".
                if (KeyFor(e.key.keysym.sym, key)) Input::ApplyKey(key, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                // Text comes in events of its own, as UTF-8. Typing p while text input is on
                // therefore gives both Key::P and the text "p".
                Input::ApplyText(e.text.text);
                break;
            default:
                // Every event type without a case lands here, not only gamepad ones.
                GamepadSource::Handle(e);
                break;
        }
    }
}

}  // namespace ZEngine
