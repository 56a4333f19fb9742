/*
 * Drives an Animator through hand-made frames and checks which state, clip time, sprite and
 * callbacks come out. Each test fills the animator with states, parameters and transitions through
 * the fixture, then advances the game time by chosen steps and looks at the result after each one.
 * Time moves only when a test asks for a frame, so the expected figures follow from the steps, the
 * frame rate and the number of frames. Clips mostly run at 10 frames per second, which makes each
 * sprite last 0.1 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

using namespace ZEngine;

namespace {

using Condition = AnimatorCondition;

// The sprites are blank single pixels: tests tell them apart by pointer, never by what they show.
// A test that checks the renderer therefore keeps the vector it handed to the state.
std::vector<std::shared_ptr<const Sprite>> Frames(int count) {
    std::vector<std::shared_ptr<const Sprite>> frames;
    for (int i = 0; i < count; ++i) frames.push_back(Sprite::Make(SpriteImage(1, 1)));
    return frames;
}

// The clip's length is the number of frames divided by rate, so 4 frames at 10 last 0.4 s. The
// state's own speed keeps its default; a test that needs another sets it on the returned value.
AnimationState State(std::string name, std::vector<std::shared_ptr<const Sprite>> frames, float rate,
                     bool loop) {
    AnimationState s;
    s.name = std::move(name);
    s.frames = std::move(frames);
    s.frameRate = rate;
    s.loop = loop;
    return s;
}

// An empty from stands for any state. With onClipEnd the transition also waits for the clip to
// end, and with no conditions that end alone is enough. Leave to self stays at its default here
// and is set by the test that needs it.
AnimatorTransition Transition(std::string from, std::string to, std::vector<Condition> conditions,
                              bool onClipEnd = false) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.onClipEnd = onClipEnd;
    return t;
}

class AnimatorTest : public ::testing::Test {
  protected:
    // An animator on an object with a sprite renderer; build fills it before OnCreate.
    Animator& Make(const std::function<void(Animator&)>& build) {
        // The callback fills the object before its components start, so the animator already has
        // its states when it begins and the first sprite can be checked without a frame having
        // passed.
        SceneObject& o = scene.Instantiate(
            [&](SceneObject& object) {
                renderer = &object.AddComponent<SpriteRenderer>();
                build(object.AddComponent<Animator>());
            },
            "Animated");
        scene.RunFirstFrames();
        return *o.GetComponent<Animator>();
    }
    // One frame of the game loop's frame hooks.
    void Frame(float seconds) {
        // The step has to be set before the hooks run, since they advance by the game's current
        // frame time. First frames come before the hooks, so an object made since the last frame
        // has started by then.
        Time::BeginFrame(seconds);
        scene.RunFirstFrames();
        scene.RunFrameHooks();
    }

    Scene scene;
    // Belongs to the object in the scene; null until Make has run.
    SpriteRenderer* renderer = nullptr;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, FramesFollowTheFrameRateAndLoop) {
    const auto frames = Frames(4);
    auto& animator = Make([&](Animator& a) { a.AddState(State("Run", frames, 10.0f, true)); });
    EXPECT_EQ(renderer->GetSprite(), frames[0]);
    Frame(0.25f);
    // 0.25 s at 10 frames per second is 2.5 frames, so the third sprite shows.
    EXPECT_EQ(renderer->GetSprite(), frames[2]);
    Frame(0.2f);  // 0.45 s: past the 0.4 s clip, second cycle
    EXPECT_EQ(renderer->GetSprite(), frames[0]);
    // A looping clip counts as ended once it has passed its end, although it is already playing
    // again; its time wraps to 0.45 - 0.4 = 0.05 s.
    EXPECT_TRUE(animator.ClipEnded());
    EXPECT_NEAR(animator.StateTime(), 0.05f, 1e-5f);
}

TEST_F(AnimatorTest, OneShotClipHoldsItsLastFrame) {
    const auto frames = Frames(3);
    auto& animator = Make([&](Animator& a) { a.AddState(State("Die", frames, 10.0f, false)); });
    Frame(0.05f);
    EXPECT_FALSE(animator.ClipEnded());
    Frame(1.0f);
    EXPECT_TRUE(animator.ClipEnded());
    EXPECT_EQ(renderer->GetSprite(), frames[2]);
    // More time after the end must neither wrap the clip nor run past the last sprite.
    Frame(1.0f);
    EXPECT_EQ(renderer->GetSprite(), frames[2]);
}

// The expected time is the 0.5 s step multiplied by all three factors: 1.5 x 1 x 2 gives 1.5 s.
// The animator's speed, the game's time scale and the state's speed are independent of each other.
struct SpeedCase {
    float speed;
    float timeScale;
    float stateSpeed;
    float expectedTime;
};

class PlaybackSpeed : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PlaybackSpeed, ScalesTheClipTime) {
    const auto [speed, timeScale, stateSpeed, expected] = GetParam();
    auto& animator = Make([&](Animator& a) {
        // 100 frames last 10 s, so no case reaches the loop's end and the time read is the plain
        // product, not a wrapped one.
        auto s = State("Run", Frames(100), 10.0f, true);
        s.speed = stateSpeed;
        a.AddState(s);
    });
    animator.SetSpeed(speed);
    Time::SetTimeScale(timeScale);
    Frame(0.5f);
    EXPECT_NEAR(animator.StateTime(), expected, 1e-5f);
}

// The last three cases stand still at 0: a stopped game, a stopped animator, and a negative speed,
// which does not play backwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackSpeed,
    ::testing::Values(SpeedCase{1.0f, 1.0f, 1.0f, 0.5f}, SpeedCase{2.0f, 1.0f, 1.0f, 1.0f},
                      SpeedCase{1.5f, 1.0f, 2.0f, 1.5f}, SpeedCase{1.0f, 0.0f, 1.0f, 0.0f},
                      SpeedCase{0.0f, 1.0f, 1.0f, 0.0f}, SpeedCase{-3.0f, 1.0f, 1.0f, 0.0f}));

TEST_F(AnimatorTest, TriggerMovesOnceAndIsUsedUp) {
    auto& animator = Make([&](Animator& a) {
        a.AddTrigger("Jump");
        a.AddTrigger("Run");
        a.AddState(State("Run", Frames(2), 10.0f, true));
        a.AddState(State("Jump", Frames(2), 10.0f, true));
        a.AddTransition(Transition("Run", "Jump", {Condition::Trigger("Jump")}));
        a.AddTransition(Transition("Jump", "Run", {Condition::Trigger("Run")}));
    });
    // A trigger nothing listens to in this state stays set.
    animator.SetTrigger("Run");
    Frame(0.02f);
    EXPECT_EQ(animator.CurrentState(), "Run");
    EXPECT_TRUE(animator.IsTriggerSet("Run"));
    // Left set, this trigger would lead straight back from Jump to Run at the last frame below,
    // and the check that Jump stays would fail.
    animator.ResetTrigger("Run");
    animator.SetTrigger("Jump");
    Frame(0.02f);
    EXPECT_EQ(animator.CurrentState(), "Jump");
    EXPECT_FALSE(animator.IsTriggerSet("Jump"));
    // The frame that switches gives none of its 0.02 s to the new state, which starts at exactly
    // 0.
    EXPECT_EQ(animator.StateTime(), 0.0f);
    Frame(0.02f);
    EXPECT_EQ(animator.CurrentState(), "Jump");  // not set again: stays
}

struct BoolCase {
    bool isJumping;
    bool inTacoTime;
    const char* expected;
};

class BoolConditions : public AnimatorTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(BoolConditions, AllMustHold) {
    const auto [jumping, taco, expected] = GetParam();
    auto& animator = Make([&](Animator& a) {
        a.AddBool("IsJumping");
        a.AddBool("InTacoTime");
        for (const char* s : {"Idle", "Jump", "JumpHappy", "RunHappy"})
            a.AddState(State(s, Frames(1), 10.0f, true));
        // This one is listed first on purpose of the check: if one condition were enough, a jump
        // outside Taco Time or Taco Time without a jump would end up in JumpHappy.
        a.AddTransition(Transition("Idle", "JumpHappy",
                                   {Condition::If("IsJumping", true), Condition::If("InTacoTime", true)}));
        a.AddTransition(Transition("Idle", "Jump",
                                   {Condition::If("IsJumping", true), Condition::If("InTacoTime", false)}));
        a.AddTransition(Transition("Idle", "RunHappy",
                                   {Condition::If("IsJumping", false), Condition::If("InTacoTime", true)}));
    });
    animator.SetBool("IsJumping", jumping);
    animator.SetBool("InTacoTime", taco);
    Frame(0.02f);
    EXPECT_EQ(animator.CurrentState(), expected);
    EXPECT_EQ(animator.GetBool("IsJumping"), jumping);
}

// All four combinations of the two flags. With both false no transition matches, so the animator
// stays in Idle.
INSTANTIATE_TEST_SUITE_P(Cases, BoolConditions,
                         ::testing::Values(BoolCase{false, false, "Idle"}, BoolCase{true, false, "Jump"},
                                           BoolCase{true, true, "JumpHappy"},
                                           BoolCase{false, true, "RunHappy"}));

// Frames in which no transition holds change nothing; what changes afterwards is looked at
// again at the next frame: a parameter, or the state itself.
TEST_F(AnimatorTest, ChangeAfterQuietFramesIsSeenAtTheNextFrame) {
    auto& animator = Make([&](Animator& a) {
        a.AddBool("IsJumping");
        for (const char* s : {"Run", "Jump", "Land"}) a.AddState(State(s, Frames(2), 10.0f, true));
        a.AddTransition(Transition("Run", "Jump", {Condition::If("IsJumping", true)}));
        a.AddTransition(Transition("Land", "Run", {Condition::If("IsJumping", false)}));
    });
    for (int i = 0; i < 3; ++i) Frame(0.02f);
    EXPECT_EQ(animator.CurrentState(), "Run");
    animator.SetBool("IsJumping", true);
    Frame(0.02f);
    EXPECT_EQ(animator.CurrentState(), "Jump");
    animator.SetBool("IsJumping", false);
    Frame(0.02f);
    EXPECT_EQ(animator.CurrentState(), "Jump");  // no way out of it
    // The flag has been false since before this call, so only the change of state can make the way
    // from Land to Run be looked at.
    animator.Play("Land");
    Frame(0.02f);
    EXPECT_EQ(animator.CurrentState(), "Run");
}

TEST_F(AnimatorTest, AnyStateTransitionComesFirstAndSkipsItselfUnlessAllowed) {
    auto& animator = Make([&](Animator& a) {
        a.AddTrigger("Die");
        a.AddTrigger("Next");
        a.AddState(State("Run", Frames(4), 10.0f, true));
        a.AddState(State("Other", Frames(4), 10.0f, true));
        a.AddState(State("Dead", Frames(4), 10.0f, false));
        a.AddTransition(Transition("Run", "Other", {Condition::Trigger("Next")}));
        a.AddTransition(Transition("", "Dead", {Condition::Trigger("Die")}));
    });
    // Both transitions could run in the next frame. The one from any state wins although it was
    // added last, and only the trigger it used is cleared.
    animator.SetTrigger("Next");
    animator.SetTrigger("Die");
    Frame(0.02f);
    EXPECT_EQ(animator.CurrentState(), "Dead");
    EXPECT_TRUE(animator.IsTriggerSet("Next"));  // the other transition did not run
    Frame(0.15f);
    animator.SetTrigger("Die");
    Frame(0.02f);
    // 0.15 + 0.02 s since Dead was entered; a restart would have put the time back to 0. As the
    // transition did not run, its trigger stays set.
    EXPECT_NEAR(animator.StateTime(), 0.17f, 1e-5f);  // no restart into itself
    EXPECT_TRUE(animator.IsTriggerSet("Die"));
}

TEST_F(AnimatorTest, AnyStateTransitionToSelfRestartsWhenAllowed) {
    auto& animator = Make([&](Animator& a) {
        a.AddTrigger("Again");
        a.AddState(State("Pop", Frames(4), 10.0f, false));
        auto t = Transition("", "Pop", {Condition::Trigger("Again")});
        t.canTransitionToSelf = true;
        a.AddTransition(t);
    });
    Frame(0.25f);
    animator.SetTrigger("Again");
    Frame(0.02f);
    // Without the restart the time would be 0.27 s.
    EXPECT_EQ(animator.StateTime(), 0.0f);
}

TEST_F(AnimatorTest, ClipEndTransitionWaitsForTheEnd) {
    auto& animator = Make([&](Animator& a) {
        a.AddBool("PlayedFireball");
        a.AddState(State("Flip", Frames(5), 10.0f, false));
        a.AddState(State("RunHappy", Frames(2), 10.0f, true));
        a.AddState(State("Plain", Frames(2), 10.0f, true));
        a.AddTransition(Transition("Flip", "RunHappy", {}, true));
        a.AddTransition(Transition("RunHappy", "Plain", {Condition::If("PlayedFireball", true)}, true));
    });
    Frame(0.3f);
    EXPECT_EQ(animator.CurrentState(), "Flip");
    // 0.55 s in all, past the 0.5 s of Flip, whose transition has no other condition.
    Frame(0.25f);
    EXPECT_EQ(animator.CurrentState(), "RunHappy");
    // Conditions and the clip's end must both hold.
    animator.SetBool("PlayedFireball", true);
    // The flag is set but the 0.2 s clip is not over, so nothing happens yet; the next 0.15 s
    // takes it past the end.
    Frame(0.1f);
    EXPECT_EQ(animator.CurrentState(), "RunHappy");
    Frame(0.15f);
    EXPECT_EQ(animator.CurrentState(), "Plain");
}

TEST_F(AnimatorTest, StartAndEndEventsOfAClip) {
    auto& animator = Make([&](Animator& a) {
        a.AddTrigger("Fire");
        a.AddState(State("Run", Frames(2), 10.0f, true));
        a.AddState(State("Fireball", Frames(3), 10.0f, false));
        a.AddTransition(Transition("Run", "Fireball", {Condition::Trigger("Fire")}));
        a.SetEvents(
            "Fireball", [&] { events.push_back("OnFireballStart"); },
            [&] { events.push_back("OnFireballEnd"); });
        a.SetEvents(
            "Run", [&] { events.push_back("run start"); }, [&] { events.push_back("run end"); });
    });
    Frame(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"run start"}));
    Frame(0.15f);  // 0.25 s: the 0.2 s loop ended and started again
    EXPECT_EQ(events, (std::vector<std::string>{"run start", "run end", "run start"}));
    events.clear();
    animator.SetTrigger("Fire");
    Frame(0.02f);
    // Run was cut off 0.07 s into its second cycle, and leaving it early does not call its end
    // callback.
    EXPECT_EQ(events, (std::vector<std::string>{"OnFireballStart"}));
    Frame(0.2f);
    EXPECT_TRUE(events.size() == 1u);
    // Fireball lasts 0.3 s. This frame passes its end at 0.4 s, and the following one shows that a
    // clip that does not loop reports its end only once.
    Frame(0.2f);
    Frame(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"OnFireballStart", "OnFireballEnd"}));
}

// The explosion's end hides its object; the next explosion shows it and plays the state anew.
TEST_F(AnimatorTest, EndCallbackMayHideTheObjectAndPlayRestartsTheClip) {
    const auto frames = Frames(4);
    auto& animator = Make([&](Animator& a) {
        a.AddState(State("Explosion", frames, 10.0f, false));
        a.SetEvents("Explosion", nullptr, [&] {
            events.push_back("OnEnd");
            a.Object().SetActive(false);
        });
    });
    Frame(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"OnEnd"}));
    EXPECT_FALSE(animator.Object().IsActive());
    // A hidden object's animator gets no further, so the end is not reported again.
    Frame(0.5f);
    EXPECT_EQ(events.size(), 1u);
    animator.Object().SetActive(true);
    animator.Play("Explosion");
    // Play puts the first sprite on the renderer at once, without waiting for a frame; otherwise
    // the last sprite of the earlier explosion would still be there.
    EXPECT_EQ(renderer->GetSprite(), frames[0]);
    Frame(0.2f);
    EXPECT_EQ(renderer->GetSprite(), frames[2]);
    Frame(0.3f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AnimatorTest, CallbackThatSwitchesStateWins) {
    auto& animator = Make([&](Animator& a) {
        a.AddState(State("A", Frames(2), 10.0f, true));
        a.AddState(State("B", Frames(2), 10.0f, true));
        a.SetEvents("A", nullptr, [&] { a.Play("B"); });
        a.SetEvents(
            "B", [&] { events.push_back("B start"); }, nullptr);
    });
    // A's 0.2 s loop ends in this frame and its callback switches to B. The 0.05 s left over
    // belongs to A's next cycle and must not be carried into B, nor may A go on afterwards.
    Frame(0.25f);
    EXPECT_EQ(animator.CurrentState(), "B");
    EXPECT_EQ(animator.StateTime(), 0.0f);
    Frame(0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{"B start"}));
}

TEST_F(AnimatorTest, ActivationStartsOverInTheFirstStateKeepingParameters) {
    auto& animator = Make([&](Animator& a) {
        a.AddBool("Flag");
        a.AddState(State("Idle", Frames(2), 10.0f, true));
        a.AddState(State("Busy", Frames(2), 10.0f, true));
    });
    animator.Play("Busy");
    animator.SetBool("Flag", true);
    animator.Object().SetActive(false);
    animator.Object().SetActive(true);
    // The first state added is the one started in, whatever was playing when the object was
    // hidden.
    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_TRUE(animator.GetBool("Flag"));
}

TEST_F(AnimatorTest, SceneMistakesAreNamed) {
    auto& animator = Make([&](Animator& a) {
        a.AddBool("IsJumping");
        a.AddTrigger("Jump");
        a.AddState(State("Run", Frames(1), 10.0f, true));
    });
    // Gives the text of the error, or a text without any quoted name, so a call that throws
    // nothing fails its check. Another type of exception is not caught and fails the test.
    auto message = [](auto&& fn) {
        try {
            fn();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message([&] { animator.Play("Fly"); }).find("\"Fly\""), std::string::npos);
    // A parameter has one kind: a trigger cannot be set as a bool, nor a bool as a trigger. The
    // two kinds also share their names, so adding a bool called Jump is refused below.
    EXPECT_NE(message([&] { animator.SetBool("Jump", true); }).find("\"Jump\""), std::string::npos);
    EXPECT_NE(message([&] { animator.SetTrigger("IsJumping"); }).find("\"IsJumping\""), std::string::npos);
    EXPECT_NE(message([&] { animator.AddTransition(Transition("Run", "Nowhere", {})); }).find("\"Nowhere\""),
              std::string::npos);
    EXPECT_NE(message([&] { animator.AddState(State("Run", Frames(1), 10.0f, true)); }).find("\"Run\""),
              std::string::npos);
    // A frame rate of 0 would give the clip no length.
    EXPECT_NE(message([&] { animator.AddState(State("Still", Frames(1), 0.0f, true)); }).find("\"Still\""),
              std::string::npos);
    EXPECT_NE(message([&] { animator.AddBool("Jump"); }).find("\"Jump\""), std::string::npos);
    // The refused calls left the animator in the state it was in.
    EXPECT_EQ(animator.CurrentState(), "Run");
}

TEST_F(AnimatorTest, WorksWithoutARendererOrStates) {
    // Made without the fixture's Make, so there is no sprite renderer, and the first frame runs
    // with no state at all.
    SceneObject& o = scene.CreateObject("Bare");
    auto& animator = o.AddComponent<Animator>();
    EXPECT_EQ(animator.CurrentState(), "");
    Frame(0.1f);
    animator.AddState(State("Late", Frames(3), 10.0f, true));
    // The first state added becomes the current one at once, even after the animator has been
    // running. 0.15 s then leads to frame 1, read from the animator as there is no sprite to look
    // at.
    EXPECT_EQ(animator.CurrentState(), "Late");
    Frame(0.15f);
    EXPECT_EQ(animator.CurrentFrame(), 1);
}

}  // namespace
