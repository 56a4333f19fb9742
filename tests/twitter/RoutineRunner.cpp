/*
 * Drives a scene by hand, without the engine's own loop. RunUntil and RunFor repeat Frame against
 * the real clock, and Frame does the waiting, the time step, the routines and the HTTP polling.
 * Routines therefore advance only while one of those two is running.
 */
#include "RoutineRunner.h"

#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/time/Time.h"

using namespace ZEngine;

RoutineRunner::RoutineRunner() : Scene_(std::make_unique<Scene>()) {
    auto& object = Scene_->Instantiate([](SceneObject&) {}, "TwitterOwner");
    Owner_ = &object.AddComponent<Component>();
}

RoutineRunner::~RoutineRunner() = default;

void RoutineRunner::Start(Routine routine) { Owner_->StartRoutine(std::move(routine)); }

void RoutineRunner::Frame() {
    auto& client = HttpClient::Instance();
    if (client.ActiveCount() > 0)
        client.WaitForActivity(std::chrono::milliseconds(5));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Game time moves 1/60 s per frame however long the wait took, so it differs from the real
    // time the limits use.
    Time::BeginFrame(1.0f / 60.0f);
    Scene_->RunRoutinesAndTimers(Time::DeltaTime());
    client.Poll();
}

bool RoutineRunner::RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one already met returns true without a
    // frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Frame();
    }
    return true;
}

void RoutineRunner::RunFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) Frame();
}

void RoutineRunner::DestroyOwner() {
    Scene_->Clear();
    Owner_ = nullptr;
}
