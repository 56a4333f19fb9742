/*
 * Runs a state machine whose states are sprite clips and hands the current frame to the
 * SpriteRenderer. Names become indexes when a transition is added, so its states and parameters
 * must be declared before it. Advance runs a pending start callback, moves the time, runs the
 * callbacks of each clip end it handles, tries the transitions and shows the frame. A callback may
 * switch state, so Entered_ is compared before and after it; Settled_ spares the search through
 * the transitions until something they test has changed.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace ZEngine {

namespace {
// A very long frame could cross many loops; a few passes are enough to stay in step.
constexpr int MaxCyclesPerAdvance = 8;
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

// Bools and triggers share one list, so a name can stand for only one of them.
void Animator::AddBool(std::string name, bool initial) {
    if (std::any_of(Parameters_.begin(), Parameters_.end(),
                    [&](const Parameter& p) { return p.name == name; }))
        throw std::invalid_argument("Animator parameter " + Quoted(name) + " is declared twice");
    Parameters_.push_back({std::move(name), false, initial});
    Settled_ = false;
}

void Animator::AddTrigger(std::string name) {
    if (std::any_of(Parameters_.begin(), Parameters_.end(),
                    [&](const Parameter& p) { return p.name == name; }))
        throw std::invalid_argument("Animator parameter " + Quoted(name) + " is declared twice");
    Parameters_.push_back({std::move(name), true, false});
    Settled_ = false;
}

void Animator::AddState(AnimationState state) {
    if (FindState(state.name) >= 0)
        throw std::invalid_argument("Animator state " + Quoted(state.name) + " exists");
    // Written as a negation so that NaN is refused too; Length() divides by this rate.
    if (!(state.frameRate > 0.0f) || !std::isfinite(state.frameRate))
        throw std::invalid_argument("Animator state " + Quoted(state.name) + " needs a positive frame rate");
    States_.push_back(std::move(state));
    // The first state of a live animator starts at once.
    if (Current_ < 0 && created) Enter(0);
}

void Animator::AddTransition(AnimatorTransition transition) {
    Transition t;
    t.from = transition.from.empty() ? -1 : StateIndex(transition.from);
    t.to = StateIndex(transition.to);
    // The kind is resolved along with the name: a trigger condition that names a bool throws here,
    // not during play.
    for (const auto& c : transition.conditions)
        t.conditions.push_back(
            {c.kind, ParameterIndex(c.parameter, c.kind == AnimatorCondition::Kind::Trigger)});
    t.onClipEnd = transition.onClipEnd;
    t.canTransitionToSelf = transition.canTransitionToSelf;
    Transitions_.push_back(std::move(t));
    Settled_ = false;
}

void Animator::SetEvents(std::string_view state, std::function<void()> onStart, std::function<void()> onEnd) {
    AnimationState& s = States_[static_cast<std::size_t>(StateIndex(state))];
    s.onStart = std::move(onStart);
    s.onEnd = std::move(onEnd);
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < States_.size(); ++i)
        if (States_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::StateIndex(std::string_view name) const {
    const int i = FindState(name);
    if (i < 0) throw std::invalid_argument("Animator has no state " + Quoted(name));
    return i;
}

int Animator::ParameterIndex(std::string_view name, bool trigger) const {
    for (std::size_t i = 0; i < Parameters_.size(); ++i)
        if (Parameters_[i].name == name && Parameters_[i].trigger == trigger) return static_cast<int>(i);
    throw std::invalid_argument(std::string("Animator has no ") + (trigger ? "trigger " : "bool parameter ") +
                                Quoted(name));
}

void Animator::SetBool(std::string_view name, bool value) {
    Parameters_[static_cast<std::size_t>(ParameterIndex(name, false))].value = value;
    Settled_ = false;
}

bool Animator::GetBool(std::string_view name) const {
    return Parameters_[static_cast<std::size_t>(ParameterIndex(name, false))].value;
}

void Animator::SetTrigger(std::string_view name) {
    Parameters_[static_cast<std::size_t>(ParameterIndex(name, true))].value = true;
    Settled_ = false;
}

void Animator::ResetTrigger(std::string_view name) {
    Parameters_[static_cast<std::size_t>(ParameterIndex(name, true))].value = false;
    Settled_ = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return Parameters_[static_cast<std::size_t>(ParameterIndex(name, true))].value;
}

const std::string& Animator::CurrentState() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return Current_ < 0 ? none : States_[static_cast<std::size_t>(Current_)].name;
}

void Animator::Play(std::string_view state) { Enter(StateIndex(state)); }

void Animator::Enter(int state) {
    Current_ = state;
    ++Entered_;
    Time_ = 0.0f;
    Ended_ = false;
    Settled_ = false;
    // The start callback is left to FireStart, not run here. If Play is called twice before the
    // next Advance, only the second state's callback runs.
    StartPending_ = true;
    ShowFrame();
}

void Animator::OnCreate() {
    Renderer_ = Object().GetComponent<SpriteRenderer>();
    if (!States_.empty()) Enter(0);
}

void Animator::OnActivated() {
    if (!States_.empty()) Enter(0);
}

void Animator::OnFrame() { Advance(Time::DeltaTime()); }

bool Animator::FireStart() {
    if (!StartPending_) return true;
    // Cleared before the call: a callback that enters a state sets it again, and clearing it
    // afterwards would lose that state's own start.
    StartPending_ = false;
    const unsigned before = Entered_;
    if (const auto& fn = States_[static_cast<std::size_t>(Current_)].onStart) fn();
    return Entered_ == before;
}

void Animator::Advance(float seconds) {
    if (Current_ < 0) return;
    // The callback moved to another state, so this frame's time is not spent on it; its start
    // callback runs at the next Advance.
    if (!FireStart()) {
        ShowFrame();
        return;
    }
    const unsigned entry = Entered_;
    const AnimationState& state = States_[static_cast<std::size_t>(Current_)];
    const float step = std::max(0.0f, seconds) * Speed_ * state.speed;
    // A clip that does not loop stands still once ended, so its onEnd runs once per entry.
    if (step > 0.0f && !(Ended_ && !state.loop)) {
        const float length = state.Length();
        Time_ += step;
        // Six frames at 12 per second last 0.5 s. A step of 1.2 s from 0 takes two passes, 0.7 and
        // then 0.2, each running onEnd and onStart, and frame 2 is shown.
        for (int cycle = 0; cycle < MaxCyclesPerAdvance && Time_ >= length; ++cycle) {
            Ended_ = true;
            Settled_ = false;
            // A clip without frames has length 0, and subtracting that would never bring Time_
            // down, so it is treated as not looping here.
            const bool loops = state.loop && length > 0.0f;
            if (loops)
                Time_ -= length;
            else
                Time_ = length;
            if (state.onEnd) state.onEnd();
            if (Entered_ != entry) break;  // the callback moved the animator elsewhere
            if (!loops) break;
            if (state.onStart) state.onStart();
            if (Entered_ != entry) break;
        }
        // Drops whole cycles left over after the last pass, without callbacks: with a 0.5 s clip,
        // a step of 5.2 s leaves 1.2 after eight passes, and this makes it 0.2.
        if (Entered_ == entry && state.loop && length > 0.0f) Time_ = std::fmod(Time_, length);
    }
    // Skipped when a callback has already switched state. A state entered by a transition gets its
    // start callback in this same Advance.
    if (Entered_ == entry && TryTransitions()) FireStart();
    ShowFrame();
}

bool Animator::Holds(const Transition& t) const {
    if (t.from >= 0 && t.from != Current_) return false;
    // Without this, an any-state transition whose bool stays true would restart its own state
    // every frame. A transition that names its from state is not held back.
    if (t.from < 0 && t.to == Current_ && !t.canTransitionToSelf) return false;
    if (t.onClipEnd && !Ended_) return false;
    for (const auto& c : t.conditions) {
        const bool value = Parameters_[static_cast<std::size_t>(c.parameter)].value;
        // IsFalse fails on a set value, the other two kinds on an unset one.
        if (c.kind == AnimatorCondition::Kind::IsFalse ? value : !value) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    // What the transitions test is the state, whether its clip ended and the parameters: with
    // none of them changed since no transition held, none holds now either.
    if (Settled_) return false;
    // Any-state transitions first, then the current state's, each in the order added.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : Transitions_) {
            // The first pass takes only transitions with from below 0, the second only the rest.
            if ((pass == 0) != (t.from < 0) || !Holds(t)) continue;
            // Only the triggers of the transition taken are used up; others stay set for a later
            // look.
            for (const auto& c : t.conditions)
                if (c.kind == AnimatorCondition::Kind::Trigger)
                    Parameters_[static_cast<std::size_t>(c.parameter)].value = false;
            Enter(t.to);
            return true;
        }
    }
    Settled_ = true;
    return false;
}

void Animator::ShowFrame() {
    if (Current_ < 0) return;
    const AnimationState& state = States_[static_cast<std::size_t>(Current_)];
    // A state without frames leaves the previous sprite showing.
    if (state.frames.empty()) return;
    const int last = static_cast<int>(state.frames.size()) - 1;
    // A finished clip has Time_ equal to its length, which gives one frame too many: 0.5 s at 12
    // per second is 6, clamped to 5, the last of six.
    const int frame = std::clamp(static_cast<int>(std::floor(Time_ * state.frameRate)), 0, last);
    // The index alone is not enough: two states can both be at frame 0 with different sprites.
    if (frame == Frame_ && Renderer_ &&
        Renderer_->GetSprite() == state.frames[static_cast<std::size_t>(frame)])
        return;
    Frame_ = frame;
    if (Renderer_) Renderer_->SetSprite(state.frames[static_cast<std::size_t>(frame)]);
}

}  // namespace ZEngine
