/*
 * Drives a scene by hand, frame by frame, to check the order of component hooks and how a
 * routine's wait follows scaled time. A component that logs its hooks shows the order; a routine
 * that sets a mark after its wait shows when it resumed.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"

using namespace ZEngine;

namespace {

struct Recorder : Component {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void OnCreate() override { log->push_back("create"); }
    void OnActivated() override { log->push_back("activated"); }
    void OnFirstFrame() override { log->push_back("first"); }
    void OnFrame() override { log->push_back("frame"); }
};

Routine WaitThenMark(double seconds, int* mark) {
    co_await WaitSeconds{seconds};
    *mark = 1;
}

// BeginFrame comes first because it sets the delta time read at the end. That delta is the scaled
// one, so at scale zero frames still run but waits get no nearer their end.
void RunFrame(Scene& scene, float dt) {
    Time::BeginFrame(dt);
    scene.RunFirstFrames();
    scene.RunFrameHooks();
    scene.RunRoutinesAndTimers(Time::DeltaTime());
}

}  // namespace

TEST(SceneHooks, CreateActivateThenFirstFrameBeforeFrame) {
    std::vector<std::string> log;
    Scene scene;
    scene.Instantiate([&](SceneObject& o) { o.AddComponent<Recorder>(&log); }, "A");
    EXPECT_EQ(log, (std::vector<std::string>{"create", "activated"}));
    RunFrame(scene, 0.1f);
    RunFrame(scene, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"create", "activated", "first", "frame", "frame"}));
}

TEST(RoutineWaits, StandStillAtTimeScaleZeroAndResume) {
    Scene scene;
    int mark = 0;
    auto& object = scene.Instantiate([](SceneObject&) {}, "A");
    object.AddComponent<Component>().StartRoutine(WaitThenMark(1.0, &mark));
    for (int i = 0; i < 40; ++i) RunFrame(scene, 0.02f);  // 0.8 s
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 500; ++i) RunFrame(scene, 0.02f);
    EXPECT_EQ(mark, 0);
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 9; ++i) RunFrame(scene, 0.02f);  // 0.98 s
    EXPECT_EQ(mark, 0);
    // Frame 50 of those that count: 50 * 0.02 s reaches the full second.
    RunFrame(scene, 0.02f);
    EXPECT_EQ(mark, 1);
}
