// What the game's and the screens' test scenes share: the data directory and the seed a scene
// runs with, as the command line gives them, and the headless engine each runs on, with its
// frames and its look-ups by path. Everything scene-bound goes with the scene, and a new engine
// starts its clock and listener afresh, so nothing needs resetting between tests.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Settings.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "game/RunCommands.h"
#include "game/ScreenFlow.h"
#include "persistence/Scores.h"
#include "presentation/Dialogs.h"
#include "presentation/Extensions.h"

// The character the controller's run commands move (the scene's one character), or nullptr.
inline Character* CharacterOf(const GameControl& control) {
    const auto* commands = control.Object().GetComponent<RunCommands>();
    return commands ? commands->Player : nullptr;
}

namespace scenetest {

// Runs the program on dataDir, whose table it reads, with both random sources seeded: what
// --data-dir and --seed do.
inline void UseDataDirectoryAndSeed(const std::string& dataDir, std::uint64_t seed) {
    ZEngine::Settings::SetDataDirectoryOverride(dataDir);
    Scores::Load();
    ZEngine::Random::Seed(seed);
    Orvane::Extensions::Seed(seed);
}

// A headless engine for one test scene. The scene starts it and ends it with ShutDown in its
// own destructor, so that whatever it restores afterwards comes after the engine is gone.
class EngineTestScene {
  public:
    EngineTestScene(const EngineTestScene&) = delete;
    EngineTestScene& operator=(const EngineTestScene&) = delete;

    ZEngine::Engine& GetEngine() { return *Engine_; }
    ZEngine::Scene& GetScene() { return Engine_->GetScene(); }
    // The scene's controller; throws std::runtime_error when it has none.
    GameControl& Control() {
        GameControl* control = GetScene().FindComponent<GameControl>();
        if (!control) throw std::runtime_error("no game controller");
        return *control;
    }
    // Its stack of screens.
    Orvane::Dialogs& Dialogs() { return *Control().Screens->Dialogs; }
    // The object at path; throws std::runtime_error when there is none.
    ZEngine::SceneObject& Find(const std::string& path) {
        ZEngine::SceneObject* o = GetScene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // The T on the object at path; throws std::runtime_error when either is missing.
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    // One headless frame (1/60 s before the time scale).
    void Frame() { Engine_->Frame(ZEngine::Engine::HeadlessFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames for this many seconds of unscaled time.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / ZEngine::Engine::HeadlessFrame + 0.5)); }

  protected:
    EngineTestScene() = default;
    ~EngineTestScene() = default;

    // Makes the engine and starts it on the scene that build makes.
    void Start(const ZEngine::EngineOptions& options, ZEngine::Scene::Builder build) {
        Engine_ = std::make_unique<ZEngine::Engine>(options);
        Engine_->Start({std::move(build)});
    }
    void ShutDown() { Engine_.reset(); }

  private:
    std::unique_ptr<ZEngine::Engine> Engine_;
};

}  // namespace scenetest
