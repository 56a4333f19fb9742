/*
 * Steps a scene through frames of fixed length to check named repeating timers, coroutine routines
 * and the count of physics steps. Timers and routines belong to a component and advance by the
 * scaled delta time, so expected calls can be worked out from the number of frames. Several tests
 * change the set of timers or routines while it is in use: from a timer's own call, from inside a
 * routine, or by destroying the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"

using namespace ZEngine;

namespace {
void Frames(Scene& scene, int count, float dt = 0.02f) {
    for (int i = 0; i < count; ++i) {
        Time::BeginFrame(dt);
        scene.RunFrameHooks();
        scene.RunRoutinesAndTimers(Time::DeltaTime());
    }
}

struct TimeFixture : ::testing::Test {};

// Runs up to its first wait as soon as it is started, so 1 is logged before any frame.
Routine Nested(std::vector<int>* log) {
    log->push_back(1);
    co_await WaitSeconds{0.1};
    log->push_back(2);
}

Routine Outer(std::vector<int>* log) {
    // The outer routine goes on in the same frame in which the inner one ends, so 2 and 3 are
    // logged together after five frames.
    co_await Nested(log);
    log->push_back(3);
    co_await NextFrame{};
    log->push_back(4);
}
}  // namespace

using Timers = TimeFixture;
using Routines = TimeFixture;
using TimeSteps = TimeFixture;

TEST_F(Timers, RepeatFiresAfterDelayThenEveryPeriodAndFreezesAtScaleZero) {
    Scene scene;
    auto& c = scene.CreateObject("A").AddComponent<Component>();
    int calls = 0;
    // Calls are due at 0.10 s and 0.35 s of scaled time. Frame 17 ends at 0.34 s, just short of
    // the second, and frame 18 is the first to pass it.
    c.Repeat("Tick", 0.1, 0.25, [&] { ++calls; });
    Frames(scene, 5);  // 0.10 s
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(0.0f);
    Frames(scene, 100);
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(1.0f);
    Frames(scene, 12);  // 0.34 s
    EXPECT_EQ(calls, 1);
    Frames(scene, 1);  // 0.35 s
    EXPECT_EQ(calls, 2);
}

TEST_F(Timers, CancelByNameStopsEveryTimerOfThatNameOnly) {
    Scene scene;
    auto& c = scene.CreateObject("A").AddComponent<Component>();
    int blink = 0, other = 0;
    c.Repeat("Blink", 0.0, 0.1, [&] { ++blink; });
    c.Repeat("Blink", 0.05, 0.1, [&] { ++blink; });
    c.Repeat("Other", 0.0, 0.1, [&] { ++other; });
    c.CancelRepeat("Blink");
    EXPECT_FALSE(c.IsRepeating("Blink"));
    Frames(scene, 10);
    // A delay of zero still waits for a frame: Repeat itself did not make the call.
    EXPECT_EQ(blink, 0);
    EXPECT_GT(other, 0);
}

TEST_F(Timers, KeepRunningWhileTheObjectIsHidden) {
    Scene scene;
    auto& object = scene.CreateObject("A");
    auto& c = object.AddComponent<Component>();
    int calls = 0;
    c.Repeat("Tick", 0.0, 0.1, [&] { ++calls; });
    object.SetActive(false);
    Frames(scene, 10);
    EXPECT_GE(calls, 2);
}

TEST_F(Timers, ATimerMayCancelItselfFromItsOwnCall) {
    Scene scene;
    auto& c = scene.CreateObject("A").AddComponent<Component>();
    int calls = 0;
    // The timer is removed while its own function runs. Without that, a period of one frame would
    // bring a call in nearly each of the ten frames.
    c.Repeat("Once", 0.0, 0.02, [&] {
        ++calls;
        c.CancelRepeat("Once");
    });
    Frames(scene, 10);
    EXPECT_EQ(calls, 1);
}

TEST_F(Routines, NestedRoutinesRunInOrder) {
    Scene scene;
    auto& c = scene.CreateObject("A").AddComponent<Component>();
    std::vector<int> log;
    c.StartRoutine(Outer(&log));
    EXPECT_EQ(log, std::vector<int>{1});
    Frames(scene, 5);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    Frames(scene, 1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(c.HasRoutines());
}

TEST_F(Routines, EndWithTheirComponent) {
    // A local of the coroutine, so its destructor shows when the suspended frame is destroyed.
    struct Flag {
        bool* destroyed;
        ~Flag() { *destroyed = true; }
    };
    bool destroyed = false;
    int reached = 0;
    {
        Scene scene;
        auto& c = scene.CreateObject("A").AddComponent<Component>();
        // The pointers are parameters, not captures: parameters are copied into the coroutine's
        // frame, while the lambda itself is a temporary that dies after this statement.
        c.StartRoutine([](bool* d, int* r) -> Routine {
            Flag flag{d};
            co_await WaitSeconds{10};
            *r = 1;
        }(&destroyed, &reached));
        Frames(scene, 3);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(reached, 0);
}

TEST_F(TimeSteps, PhysicsStepsFollowScaledTimeAndStopAtZero) {
    int steps = 0;
    // A frame of 1/60 s is shorter than a step of 0.02 s, so the remainder must carry over between
    // frames for the sum to reach 50.
    for (int i = 0; i < 60; ++i) steps += Time::BeginFrame(1.0f / 60.0f);
    EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(Time::BeginFrame(0.5f), 0);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
}

TEST_F(Routines, ARoutineMayStopEveryRoutineOfItsComponent) {
    Scene scene;
    auto& c = scene.CreateObject("A").AddComponent<Component>();
    int after = 0;
    c.StartRoutine([](Component* self, int* a) -> Routine {
        co_await NextFrame{};
        self->StopRoutines();
        *a = 1;  // still running: its frame lives until it yields
        co_await NextFrame{};
        *a = 2;
    }(&c, &after));
    // Its wait would end within the 40 frames, at 0.5 s of 0.8 s, and write 3; a final 1 shows
    // that it was stopped too.
    c.StartRoutine([](int* a) -> Routine {
        co_await WaitSeconds{0.5};
        *a = 3;
    }(&after));
    Frames(scene, 40);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(c.HasRoutines());
}
