#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>

namespace ZEngine {

namespace {

constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

}  // namespace

Input::Queued Input::Make(Queued::Kind kind, Vec2 position) {
    Queued e;
    e.kind = kind;
    e.position = position;
    return e;
}

namespace {}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < MouseButtons && buttons_[static_cast<std::size_t>(button)].down;
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < MouseButtons && buttons_[static_cast<std::size_t>(button)].held;
}

bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < MouseButtons && buttons_[static_cast<std::size_t>(button)].up;
}

const Touch& Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) throw std::out_of_range("no touch " + std::to_string(index));
    return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::GetKeyDown(Key key) { return key < Key::Count && keys_[Index(key)].down; }
bool Input::GetKey(Key key) { return key < Key::Count && keys_[Index(key)].held; }
bool Input::GetKeyUp(Key key) { return key < Key::Count && keys_[Index(key)].up; }

bool Input::GetPadButtonDown(PadButton b) { return b < PadButton::Count && padButtons_[static_cast<std::size_t>(b)].down; }
bool Input::GetPadButton(PadButton b) { return b < PadButton::Count && padButtons_[static_cast<std::size_t>(b)].held; }
bool Input::GetPadButtonUp(PadButton b) { return b < PadButton::Count && padButtons_[static_cast<std::size_t>(b)].up; }

void Input::BeginFrame() {
    for (auto& k : keys_) k.down = k.up = false;
    for (auto& p : padButtons_) p.down = p.up = false;
    for (auto& b : buttons_) b.down = b.up = false;
    edges_.clear();
    text_.clear();
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
    // Ends held over from the last frame come first, in the order they happened.
    for (int finger : endNextFrame_) {
        for (Touch& t : touches_)
            if (t.fingerId == finger) {
                t.phase = TouchPhase::Ended;
                if (primaryFinger_ == finger) PrimaryUp(t.position, finger);
            }
    }
    endNextFrame_.clear();
    // Swap so that an event applied now may queue new ones for the frame after.
    applying_.swap(queue_);
    for (const Queued& e : applying_) Apply(e);
    applying_.clear();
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
            queue_.push_back(Make(Queued::Kind::PointerUp, e.position));  // released next frame
            break;
        case Queued::Kind::PointerMove:
            ApplyMouseMove(e.position);
            break;
        case Queued::Kind::Key:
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

void Input::InjectPointerDown(Vec2 screen) { queue_.push_back(Make(Queued::Kind::PointerDown, screen)); }
void Input::InjectPointerUp(Vec2 screen) { queue_.push_back(Make(Queued::Kind::PointerUp, screen)); }
void Input::InjectTap(Vec2 screen) { queue_.push_back(Make(Queued::Kind::Tap, screen)); }
void Input::InjectPointerMove(Vec2 screen) { queue_.push_back(Make(Queued::Kind::PointerMove, screen)); }

void Input::InjectKey(Key key) {
    if (key >= Key::Count) return;
    Queued e = Make(Queued::Kind::Key, {});
    e.key = key;
    queue_.push_back(std::move(e));
}

void Input::InjectText(std::string text) {
    Queued e = Make(Queued::Kind::Text, {});
    e.text = std::move(text);
    queue_.push_back(std::move(e));
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 screen) {
    Queued e = Make(Queued::Kind::Touch, screen);
    e.fingerId = fingerId;
    e.phase = phase;
    queue_.push_back(std::move(e));
}

void Input::PrimaryDown(Vec2 at, int fingerId) {
    KeyState& b = buttons_[0];
    pointer_ = at;
    if (b.held) return;  // already down (a second source); no second press
    b.held = true;
    b.down = true;
    edges_.push_back({true, at, fingerId});
}

void Input::PrimaryUp(Vec2 at, int fingerId) {
    KeyState& b = buttons_[0];
    pointer_ = at;
    if (!b.held) return;
    b.held = false;
    b.up = true;
    edges_.push_back({false, at, fingerId});
    if (primaryFinger_ == fingerId) primaryFinger_ = -1;
}

void Input::ApplyMouseButton(int button, bool down, Vec2 screen) {
    if (button < 0 || button >= MouseButtons) return;
    if (button == 0) {
        if (primaryFinger_ >= 0) return;  // a finger is the primary pointer now
        down ? PrimaryDown(screen, -1) : PrimaryUp(screen, -1);
        return;
    }
    KeyState& b = buttons_[static_cast<std::size_t>(button)];
    if (down == b.held) return;
    b.held = down;
    (down ? b.down : b.up) = true;
}

void Input::ApplyMouseMove(Vec2 screen) {
    if (primaryFinger_ < 0) pointer_ = screen;
}

void Input::ApplyKey(Key key, bool down) {
    if (key >= Key::Count) return;
    KeyState& k = keys_[Index(key)];
    if (down == k.held) return;  // key repeat
    k.held = down;
    (down ? k.down : k.up) = true;
}

void Input::ApplyPadButton(PadButton button, bool down) {
    if (button >= PadButton::Count) return;
    KeyState& b = padButtons_[static_cast<std::size_t>(button)];
    if (down == b.held) return;  // a second pad pressing what is held already
    b.held = down;
    (down ? b.down : b.up) = true;
}

void Input::ReleasePadButtons() {
    for (auto& b : padButtons_)
        if (b.held) {
            b.held = false;
            b.up = true;
        }
}

void Input::ApplyText(std::string_view utf8) { text_.append(utf8); }

void Input::ApplyTouch(int fingerId, TouchPhase phase, Vec2 screen) {
    Touch* touch = nullptr;
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) touch = &t;
    switch (phase) {
        case TouchPhase::Began:
            if (touch && touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled) return;
            if (touch) std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == fingerId; });
            touches_.push_back({fingerId, TouchPhase::Began, screen});
            if (primaryFinger_ < 0 && !buttons_[0].held) {
                primaryFinger_ = fingerId;
                PrimaryDown(screen, fingerId);
            }
            return;
        case TouchPhase::Moved:
            if (!touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return;
            touch->position = screen;
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            if (primaryFinger_ == fingerId) pointer_ = screen;
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
        case TouchPhase::Stationary:
            if (!touch || phase == TouchPhase::Stationary) return;
            if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) return;
            touch->position = screen;
            if (touch->phase == TouchPhase::Began) {
                // Show the beginning for this whole frame; the end comes next frame.
                if (std::find(endNextFrame_.begin(), endNextFrame_.end(), fingerId) == endNextFrame_.end())
                    endNextFrame_.push_back(fingerId);
                return;
            }
            touch->phase = phase;
            if (primaryFinger_ == fingerId) PrimaryUp(screen, fingerId);
            return;
    }
}

bool Input::KeyFromName(std::string_view name, Key& key) {
    static constexpr std::pair<std::string_view, Key> names[] = {
        {"space", Key::Space}, {"up", Key::Up},         {"down", Key::Down},          {"left", Key::Left},
        {"right", Key::Right}, {"return", Key::Return}, {"escape", Key::Escape},      {"p", Key::P},
        {"m", Key::M},         {"f11", Key::F11},       {"backspace", Key::Backspace}, {"tab", Key::Tab}};
    for (const auto& [n, k] : names)
        if (n == name) {
            key = k;
            return true;
        }
    return false;
}

void Input::Reset() {
    keys_ = {};
    buttons_ = {};
    padButtons_ = {};
    pointer_ = {};
    primaryFinger_ = -1;
    touches_.clear();
    endNextFrame_.clear();
    edges_.clear();
    text_.clear();
    queue_.clear();
    applying_.clear();
}

}  // namespace ZEngine
