/*
 * Keeps the state of keys, mouse buttons, pad buttons and touches that the rest of the program
 * asks for during a frame. The Apply calls change that state at once, while the Inject calls only
 * fill a queue that BeginFrame drains through the same Apply calls. Each button has a held flag
 * that lasts and down and up flags that BeginFrame clears, so events applied directly must come
 * after it to be seen in that frame. Mouse and first finger share button 0, and PrimaryFinger_
 * decides which of them may drive it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>

namespace ZEngine {

namespace {

constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

}  // namespace

// Fills only what the kinds have in common; the callers set key, text or finger fields afterwards,
// and the rest keep their defaults.
Input::Queued Input::Make(Queued::Kind kind, Vec2 position) {
    Queued e;
    e.kind = kind;
    e.position = position;
    return e;
}

namespace {}  // namespace

// The range test comes first and short-circuits, so a bad index never reaches the array. The key
// and pad queries below guard against Count the same way.
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < MouseButtons && Buttons_[static_cast<std::size_t>(button)].down;
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < MouseButtons && Buttons_[static_cast<std::size_t>(button)].held;
}

bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < MouseButtons && Buttons_[static_cast<std::size_t>(button)].up;
}

// The reference points into the touch list and is good only until that list changes, as in
// BeginFrame or ApplyTouch.
const Touch& Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) throw std::out_of_range("no touch " + std::to_string(index));
    return Touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : Touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::GetKeyDown(Key key) { return key < Key::Count && Keys_[Index(key)].down; }
bool Input::GetKey(Key key) { return key < Key::Count && Keys_[Index(key)].held; }
bool Input::GetKeyUp(Key key) { return key < Key::Count && Keys_[Index(key)].up; }

bool Input::GetPadButtonDown(PadButton b) {
    return b < PadButton::Count && PadButtons_[static_cast<std::size_t>(b)].down;
}
bool Input::GetPadButton(PadButton b) {
    return b < PadButton::Count && PadButtons_[static_cast<std::size_t>(b)].held;
}
bool Input::GetPadButtonUp(PadButton b) {
    return b < PadButton::Count && PadButtons_[static_cast<std::size_t>(b)].up;
}

// The order matters. Touches that ended last frame are removed before the held-over ends are
// marked, otherwise those would vanish without being seen as Ended. Queued events come last, so
// the flags they set survive for the whole frame.
void Input::BeginFrame() {
    for (auto& k : Keys_) k.down = k.up = false;
    for (auto& p : PadButtons_) p.down = p.up = false;
    for (auto& b : Buttons_) b.down = b.up = false;
    Edges_.clear();
    Text_.clear();
    std::erase_if(Touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : Touches_) t.phase = TouchPhase::Stationary;
    // Ends held over from the last frame come first, in the order they happened.
    for (int finger : EndNextFrame_) {
        for (Touch& t : Touches_)
            if (t.fingerId == finger) {
                t.phase = TouchPhase::Ended;
                // Uses the touch's stored position, which ApplyTouch had already moved to where
                // the finger lifted.
                if (PrimaryFinger_ == finger) PrimaryUp(t.position, finger);
            }
    }
    EndNextFrame_.clear();
    // Swap so that an event applied now may queue new ones for the frame after.
    Applying_.swap(Queue_);
    for (const Queued& e : Applying_) Apply(e);
    Applying_.clear();
}

void Input::Apply(const Queued& e) {
    switch (e.kind) {
        case Queued::Kind::PointerDown:
            ApplyMouseButton(0, true, e.position);
            break;
        case Queued::Kind::PointerUp:
            ApplyMouseButton(0, false, e.position);
            break;
        case Queued::Kind::Tap:
            ApplyMouseButton(0, true, e.position);
            // Goes into Queue_, not the list being walked. A tap injected before frame 5 sets down
            // and held in frame 5; in frame 6 held is cleared and up is set.
            Queue_.push_back(Make(Queued::Kind::PointerUp, e.position));  // released next frame
            break;
        case Queued::Kind::PointerMove:
            ApplyMouseMove(e.position);
            break;
        case Queued::Kind::Key:
            // Both flags are set in the same frame and held ends false, so code that polls only
            // GetKey misses an injected key.
            ApplyKey(e.key, true);
            ApplyKey(e.key, false);
            break;
        case Queued::Kind::Text:
            ApplyText(e.text);
            break;
        case Queued::Kind::Touch:
            ApplyTouch(e.fingerId, e.phase, e.position);
            break;
    }
}

void Input::InjectPointerDown(Vec2 screen) { Queue_.push_back(Make(Queued::Kind::PointerDown, screen)); }
void Input::InjectPointerUp(Vec2 screen) { Queue_.push_back(Make(Queued::Kind::PointerUp, screen)); }
void Input::InjectTap(Vec2 screen) { Queue_.push_back(Make(Queued::Kind::Tap, screen)); }
void Input::InjectPointerMove(Vec2 screen) { Queue_.push_back(Make(Queued::Kind::PointerMove, screen)); }

void Input::InjectKey(Key key) {
    if (key >= Key::Count) return;
    Queued e = Make(Queued::Kind::Key, {});
    e.key = key;
    Queue_.push_back(std::move(e));
}

void Input::InjectText(std::string text) {
    Queued e = Make(Queued::Kind::Text, {});
    e.text = std::move(text);
    Queue_.push_back(std::move(e));
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 screen) {
    Queued e = Make(Queued::Kind::Touch, screen);
    e.fingerId = fingerId;
    e.phase = phase;
    Queue_.push_back(std::move(e));
}

// The pointer moves even when the press is ignored. The edge list records order, which the flags
// cannot: after a press and release in one frame, down and up are both true and held is false.
void Input::PrimaryDown(Vec2 at, int fingerId) {
    KeyState& b = Buttons_[0];
    Pointer_ = at;
    if (b.held) return;  // already down (a second source); no second press
    b.held = true;
    b.down = true;
    Edges_.push_back({true, at, fingerId});
}

void Input::PrimaryUp(Vec2 at, int fingerId) {
    KeyState& b = Buttons_[0];
    Pointer_ = at;
    if (!b.held) return;
    b.held = false;
    b.up = true;
    Edges_.push_back({false, at, fingerId});
    // Frees the role for the next finger that begins, or for the mouse. A finger already resting
    // on the screen does not inherit it.
    if (PrimaryFinger_ == fingerId) PrimaryFinger_ = -1;
}

void Input::ApplyMouseButton(int button, bool down, Vec2 screen) {
    if (button < 0 || button >= MouseButtons) return;
    if (button == 0) {
        if (PrimaryFinger_ >= 0) return;  // a finger is the primary pointer now
        down ? PrimaryDown(screen, -1) : PrimaryUp(screen, -1);
        return;
    }
    KeyState& b = Buttons_[static_cast<std::size_t>(button)];
    // Only a change of state counts, so a repeated press or a release without a press sets no
    // flag.
    if (down == b.held) return;
    b.held = down;
    (down ? b.down : b.up) = true;
}

// Ignored while a finger is primary, so mouse movement cannot pull the pointer away from it.
void Input::ApplyMouseMove(Vec2 screen) {
    if (PrimaryFinger_ < 0) Pointer_ = screen;
}

void Input::ApplyKey(Key key, bool down) {
    if (key >= Key::Count) return;
    KeyState& k = Keys_[Index(key)];
    if (down == k.held) return;  // key repeat
    k.held = down;
    (down ? k.down : k.up) = true;
}

void Input::ApplyPadButton(PadButton button, bool down) {
    if (button >= PadButton::Count) return;
    KeyState& b = PadButtons_[static_cast<std::size_t>(button)];
    if (down == b.held) return;  // a second pad pressing what is held already
    b.held = down;
    (down ? b.down : b.up) = true;
}

// Buttons that are not held get no up flag. The per-pad masks are not touched here, so the caller
// has to drop them itself.
void Input::ReleasePadButtons() {
    for (auto& b : PadButtons_)
        if (b.held) {
            b.held = false;
            b.up = true;
        }
}

void Input::ApplyText(std::string_view utf8) { Text_.append(utf8); }

void Input::ApplyTouch(int fingerId, TouchPhase phase, Vec2 screen) {
    Touch* touch = nullptr;
    for (Touch& t : Touches_)
        if (t.fingerId == fingerId) touch = &t;
    switch (phase) {
        case TouchPhase::Began:
            // A second beginning for a finger that is still down is ignored. If it ended earlier
            // in this frame, the old entry is replaced, so a finger id appears once in the list.
            if (touch && touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled) return;
            if (touch) std::erase_if(Touches_, [&](const Touch& t) { return t.fingerId == fingerId; });
            Touches_.push_back({fingerId, TouchPhase::Began, screen});
            // A finger takes the primary role only if no other finger has it and the mouse is not
            // holding button 0. Otherwise it is still listed as a touch. The role is set before
            // the press so that both agree.
            if (PrimaryFinger_ < 0 && !Buttons_[0].held) {
                PrimaryFinger_ = fingerId;
                PrimaryDown(screen, fingerId);
            }
            return;
        case TouchPhase::Moved:
            if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return;
            touch->position = screen;
            // A touch that began this frame keeps Began while its position follows, so a quick
            // move does not hide the start.
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            if (PrimaryFinger_ == fingerId) Pointer_ = screen;
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
        case TouchPhase::Stationary:
            if (!touch || phase == TouchPhase::Stationary) return;
            if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return;
            touch->position = screen;
            // The primary button stays held along with the touch. A finger that begins and lifts
            // in frame 5 reads Began and held there, then Ended with an up edge in frame 6.
            if (touch->phase == TouchPhase::Began) {
                // Show the beginning for this whole frame; the end comes next frame.
                if (std::find(EndNextFrame_.begin(), EndNextFrame_.end(), fingerId) == EndNextFrame_.end())
                    EndNextFrame_.push_back(fingerId);
                return;
            }
            touch->phase = phase;
            // A cancelled touch releases the primary button just as an ended one does.
            if (PrimaryFinger_ == fingerId) PrimaryUp(screen, fingerId);
            return;
    }
}

// The match is exact and case-sensitive. For an unknown name, key is left as it was.
bool Input::KeyFromName(std::string_view name, Key& key) {
    static constexpr std::pair<std::string_view, Key> names[] = {
        {"space", Key::Space}, {"up", Key::Up},         {"down", Key::Down},           {"left", Key::Left},
        {"right", Key::Right}, {"return", Key::Return}, {"escape", Key::Escape},       {"p", Key::P},
        {"m", Key::M},         {"f11", Key::F11},       {"backspace", Key::Backspace}, {"tab", Key::Tab}};
    for (const auto& [n, k] : names)
        if (n == name) {
            key = k;
            return true;
        }
    return false;
}

// Held buttons are simply forgotten: no up flag or release edge is reported for them.
void Input::Reset() {
    Keys_ = {};
    Buttons_ = {};
    PadButtons_ = {};
    Pointer_ = {};
    PrimaryFinger_ = -1;
    Touches_.clear();
    EndNextFrame_.clear();
    Edges_.clear();
    Text_.clear();
    Queue_.clear();
    Applying_.clear();
}

}  // namespace ZEngine
