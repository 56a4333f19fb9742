// Animator: a small animation state machine that flips sprite frames on its object's
// SpriteRenderer. States hold frames shown at a frame rate, looping or stopping on their last
// frame; transitions move between states when their conditions hold (boolean parameters and
// triggers), from one state or from any state, optionally only once the current clip has ended.
// A trigger stays set until a transition uses it or it is reset. Each state may call back at
// the start and at the end of its clip (a looping clip ends and starts again every cycle);
// callbacks may change the animator, its object or anything else.
// Time is the scaled frame time × Speed, so a time scale of 0 holds the animation. Transitions
// are looked at once per frame after time has moved, any-state transitions first, at most one
// per frame. When its object becomes active the animator starts over in its first state
// (parameters keep their values). Unknown state and parameter names throw
// std::invalid_argument: they are scene mistakes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace ZEngine {

class SpriteRenderer;

struct AnimationState {
    std::string name{};
    std::vector<std::shared_ptr<const Sprite>> frames{};
    float frameRate = 12.0f;  // frames per second, > 0
    bool loop = true;
    float speed = 1.0f;               // multiplies the animator's Speed for this state
    std::function<void()> onStart{};  // the clip starts (on entering, and on every loop)
    std::function<void()> onEnd{};    // the clip reached its end

    // Seconds one pass of the clip takes (0 without frames).
    float Length() const { return frames.empty() ? 0.0f : static_cast<float>(frames.size()) / frameRate; }
};

struct AnimatorCondition {
    enum class Kind { Trigger, IsTrue, IsFalse };
    Kind kind = Kind::Trigger;
    std::string parameter{};

    static AnimatorCondition Trigger(std::string name) { return {Kind::Trigger, std::move(name)}; }
    static AnimatorCondition If(std::string name, bool value) {
        return {value ? Kind::IsTrue : Kind::IsFalse, std::move(name)};
    }
};

struct AnimatorTransition {
    static constexpr std::string_view AnyState{};  // an empty `from` means any state

    std::string from{};
    std::string to{};
    std::vector<AnimatorCondition> conditions{};  // all must hold; none: only onClipEnd matters
    bool onClipEnd = false;                       // also wait until the clip has played to its end once
    bool canTransitionToSelf = false;             // any-state transitions: may restart the current state
};

class Animator : public Component {
  public:
    // Declares a boolean parameter; a second declaration of a name throws.
    void AddBool(std::string name, bool initial = false);
    // Declares a trigger (initially not set).
    void AddTrigger(std::string name);
    // Adds a state; the first one is where the animator starts. Throws for a duplicate name or
    // a frame rate <= 0.
    void AddState(AnimationState state);
    // Adds a transition between known states over declared parameters (checked here).
    void AddTransition(AnimatorTransition transition);
    // The state's start and end callbacks, for a scene that binds them after building states.
    void SetEvents(std::string_view state, std::function<void()> onStart, std::function<void()> onEnd);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Playback speed multiplier (negative counts as 0).
    float Speed() const { return Speed_; }
    void SetSpeed(float speed) { Speed_ = speed < 0.0f ? 0.0f : speed; }

    // Starts the state from its first frame (also when it is the current state).
    void Play(std::string_view state);
    // The current state's name; empty before any state exists.
    const std::string& CurrentState() const;
    bool IsInState(std::string_view state) const { return CurrentState() == state; }
    // Seconds into the current clip, and the frame shown.
    float StateTime() const { return Time_; }
    int CurrentFrame() const { return Frame_; }
    // Whether the current clip has played to its end at least once.
    bool ClipEnded() const { return Ended_; }

    // Moves the animation by seconds of game time (before Speed); OnFrame does this with the
    // scaled frame time.
    void Advance(float seconds);

    void OnCreate() override;
    void OnActivated() override;
    void OnFrame() override;

  private:
    struct Parameter {
        std::string name;
        bool trigger;
        bool value;
    };
    struct Condition {
        AnimatorCondition::Kind kind;
        int parameter;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool onClipEnd;
        bool canTransitionToSelf;
    };

    int FindState(std::string_view name) const;
    int StateIndex(std::string_view name) const;  // throws when unknown
    int ParameterIndex(std::string_view name, bool trigger) const;
    void Enter(int state);
    bool FireStart();  // returns false when the callback switched state
    bool TryTransitions();
    bool Holds(const Transition& t) const;
    void ShowFrame();

    std::vector<AnimationState> States_;
    std::vector<Parameter> Parameters_;
    std::vector<Transition> Transitions_;
    SpriteRenderer* Renderer_ = nullptr;
    int Current_ = -1;
    unsigned Entered_ = 0;  // counts state entries: callbacks that switch state are noticed
    float Time_ = 0.0f;
    float Speed_ = 1.0f;
    int Frame_ = -1;             // frame shown, -1 before the first
    bool StartPending_ = false;  // the current clip's start callback is still to run
    bool Ended_ = false;
    bool Settled_ = false;  // no transition held at the last look, and nothing they test changed since
};

}  // namespace ZEngine
