// What the game's and the screens' test scenes share: clearing the state that outlives a scene
// (static fields, the listener, the table, time) before one is built, and the headless engine
// each runs on, with its frames and its look-ups by path.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/app/Settings.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/GameControl.h"
#include "orvane/Dialogs.h"
#include "orvane/Extensions.h"
#include "persistence/Scores.h"
#include "world/RepeatingBackground.h"

namespace scenetest {

// Points the data directory at dataDir and seeds both random sources with seed.
inline void ResetSceneStatics(const std::string& dataDir, std::uint64_t seed) {
    GameControl::GameStarted = false;
    GameControl::Instance = nullptr;
    Orvane::Dialogs::Clear();
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPause(false);
    Time::Reset();
    Application::SetEditor(false);
    Application::ClearQuit();
    RepeatingBackground::GroundHorizontalLength = 0.0f;
    Settings::SetDataDirectoryOverride(dataDir);
    Scores::Clear();
    Random::Seed(seed);
    Orvane::Extensions::Seed(seed);
}

// A headless engine for one test scene. The scene starts it and ends it with ShutDown in its
// own destructor, so that whatever it restores afterwards comes after the engine is gone.
class EngineTestScene {
  public:
    EngineTestScene(const EngineTestScene&) = delete;
    EngineTestScene& operator=(const EngineTestScene&) = delete;

    Engine& GetEngine() { return *engine_; }
    Scene& GetScene() { return engine_->GetScene(); }
    GameControl& Control() { return *GameControl::Instance; }
    // The object at path; throws std::runtime_error when there is none.
    SceneObject& Find(const std::string& path) {
        SceneObject* o = GetScene().Find(path);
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
    void Frame() { engine_->Frame(Engine::HeadlessFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames for this many seconds of unscaled time.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / Engine::HeadlessFrame + 0.5)); }

  protected:
    EngineTestScene() = default;
    ~EngineTestScene() = default;

    // Makes the engine and starts it on the scene that build makes.
    void Start(const EngineOptions& options, Scene::Builder build) {
        engine_ = std::make_unique<Engine>(options);
        engine_->Start({std::move(build)});
    }
    // Ends the scene: the dialogs first, while its screens still exist, then the engine; time
    // and the pause are back to normal afterwards.
    void ShutDown() {
        Orvane::Dialogs::Clear();
        engine_.reset();
        Time::SetTimeScale(1.0f);
        AudioListener::SetPause(false);
    }

  private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace scenetest
