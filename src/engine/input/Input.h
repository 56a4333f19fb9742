// Input: what the player did, as state per frame. Every source feeds the same events in:
// the SDL event pump (mouse, touches, keyboard, text), and the injection calls that the script
// driver and the autoplay bot use. Injected events wait in a queue and are applied, in order, at
// the start of the next frame (BeginFrame); pumped SDL events are applied as they are read.
//
// Positions are screen pixels with the origin at the lower-left corner (see Screen). The primary
// pointer is the left mouse button or, on touch screens, the first finger down; both a touch and
// its primary pointer are reported. A touch that begins and ends within one frame is shown as
// Began in that frame and as Ended in the next, so that nothing reads a tap as never started.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"

namespace ZEngine {

enum class Key { Space, Up, Down, Left, Right, Return, Escape, P, M, F11, Backspace, Tab, Count };

// Gamepad buttons by position, whatever is printed on them: A is the lower face button, B the
// right one.
enum class PadButton { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

// A press or release of the primary pointer, in the order they happened within a frame.
struct PointerEdge {
    bool down = false;
    Vec2 position;
    int fingerId = -1;  // -1: the mouse
};

class Input {
  public:
    static constexpr int MouseButtons = 3;  // 0 left (primary), 1 right, 2 middle

    // Pointer buttons: went down this frame, is held, went up this frame. Other indices: false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Where the primary pointer is (the last place it was seen).
    static Vec2 PointerPosition() { return Pointer_; }
    // Primary pointer presses and releases of this frame, in order.
    static const std::vector<PointerEdge>& PointerEdges() { return Edges_; }

    static int TouchCount() { return static_cast<int>(Touches_.size()); }
    // The i-th touch in the order the fingers went down; throws std::out_of_range past the end.
    static const Touch& GetTouch(int index);
    // The touch of this finger, or nullptr.
    static const Touch* FindTouch(int fingerId);

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // Gamepad buttons, any pad: went down this frame, is held, went up this frame.
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    // UTF-8 text typed this frame (empty when none).
    static std::string_view TextTyped() { return Text_; }

    // Game loop, at the start of each frame: clears this frame's edges, retires ended touches,
    // marks the rest stationary, then applies the queued injected events in order.
    static void BeginFrame();

    // Injection (script driver, autoplay bot); applied at the next BeginFrame.
    static void InjectPointerDown(Vec2 screen);
    static void InjectPointerUp(Vec2 screen);
    // A press in the next frame and its release in the frame after, as a finger taps: the press
    // is seen by the UI and the game in a frame of its own.
    static void InjectTap(Vec2 screen);
    static void InjectPointerMove(Vec2 screen);
    // A press and release of the key, both in the next frame.
    static void InjectKey(Key key);
    static void InjectText(std::string text);
    // A touch event for this finger (Began, Moved, Ended or Canceled).
    static void InjectTouch(int fingerId, TouchPhase phase, Vec2 screen);

    // Applying events now (the SDL event pump).
    static void ApplyMouseButton(int button, bool down, Vec2 screen);
    static void ApplyMouseMove(Vec2 screen);
    static void ApplyKey(Key key, bool down);
    // A pad button pressed or released (the gamepad source).
    static void ApplyPadButton(PadButton button, bool down);
    // Releases every held pad button (a pad went away): each is seen going up this frame.
    static void ReleasePadButtons();
    static void ApplyText(std::string_view utf8);
    static void ApplyTouch(int fingerId, TouchPhase phase, Vec2 screen);

    // Names used by scripts: "space", "up", "down", "left", "right", "return", "escape", "p",
    // "m", "f11", "backspace". Returns false for an unknown name.
    static bool KeyFromName(std::string_view name, Key& key);
    // Forgets all state and the queue (tests, engine start).
    static void Reset();

  private:
    struct Queued {
        enum class Kind {
            PointerDown,
            PointerUp,
            PointerMove,
            Key,
            Text,
            Touch,
            Tap
        } kind = Kind::PointerMove;
        Vec2 position;
        Key key = Key::Space;
        int fingerId = 0;
        TouchPhase phase = TouchPhase::Began;
        std::string text;
    };
    struct KeyState {
        bool held, down, up;  // value-initialised to false by the arrays below
    };
    static Queued Make(Queued::Kind kind, Vec2 position);
    static void Apply(const Queued& event);
    static void PrimaryDown(Vec2 at, int fingerId);
    static void PrimaryUp(Vec2 at, int fingerId);

    static inline std::array<KeyState, static_cast<std::size_t>(Key::Count)> Keys_{};
    static inline std::array<KeyState, MouseButtons> Buttons_{};
    static inline std::array<KeyState, static_cast<std::size_t>(PadButton::Count)> PadButtons_{};
    static inline Vec2 Pointer_;
    static inline int PrimaryFinger_ = -1;  // finger acting as the primary pointer, -1 none
    static inline std::vector<Touch> Touches_;
    static inline std::vector<int> EndNextFrame_;  // fingers that began and ended in one frame
    static inline std::vector<PointerEdge> Edges_;
    static inline std::string Text_;
    static inline std::vector<Queued> Queue_;
    static inline std::vector<Queued> Applying_;
};

}  // namespace ZEngine
