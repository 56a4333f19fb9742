// A stand-in game loop for tests: one scene with one owner component on which routines are
// started, and frames that run routines then HTTP progress, as the engine's loop orders them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/Scene.h"

class RoutineRunner {
  public:
    RoutineRunner();
    ~RoutineRunner();

    // The component that owns the routines; valid until DestroyOwner().
    ZEngine::Component& Owner() { return *Owner_; }
    // Starts routine on the owner (it runs to its first wait right away).
    void Start(ZEngine::Routine routine);
    // Runs frames until done() is true; false when limit passes first.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60));
    // Runs frames for this much real time.
    void RunFor(std::chrono::milliseconds span);
    // Destroys every object of the scene, the owner with them (a scene reload does that).
    void DestroyOwner();

  private:
    void Frame();

    std::unique_ptr<ZEngine::Scene> Scene_;
    ZEngine::Component* Owner_ = nullptr;
};
