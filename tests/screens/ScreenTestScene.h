// ScreenTestScene: the real game scene (every screen as the game builds it) on the real engine,
// headless, with its own data directory.
// Frames are 1/60 s of unscaled time; waits for network answers are bounded in wall-clock
// time, since the peer answers in real time however fast the frames run.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "../EngineTestScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Settings.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/GameControl.h"
#include "gamescene/GameScene.h"
#include "persistence/Scores.h"
#include "presentation/Dialogs.h"
#include "presentation/Extensions.h"
#include "world/RepeatingBackground.h"

namespace screentest {

// A data directory of its own for one test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/zandoro-screens-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no temporary directory");
        Path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(Path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return Path_; }
    std::string File(const std::string& name) const { return (std::filesystem::path(Path_) / name).string(); }

  private:
    std::string Path_;
};

struct SceneOptions {
    int width = ZEngine::Screen::DefaultWidth;
    int height = ZEngine::Screen::DefaultHeight;
    bool render = false;  // draw frames (layout reads sizes either way)
};

class ScreenTestScene : public scenetest::EngineTestScene {
  public:
    explicit ScreenTestScene(const std::string& dataDir, SceneOptions options = {}) {
        scenetest::UseDataDirectoryAndSeed(dataDir, 4242);
        ZEngine::EngineOptions engine;
        engine.headless = true;
        engine.render = options.render;
        engine.width = options.width;
        engine.height = options.height;
        Start(engine, GameScene::Builder());
    }
    ~ScreenTestScene() { ShutDown(); }

    ZEngine::EventSystem& Events() { return *ZEngine::EventSystem::Current(); }
    bool Shown(const std::string& path) { return Find(path).IsActive(); }
    std::string Text(const std::string& path) { return Get<ZEngine::Label>(path).Text(); }

    // Runs frames until pred holds or wallSeconds of real time have passed; whether it held.
    bool RunUntil(const std::function<bool()>& pred, double wallSeconds = 20.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Clicks the button at path through the event system, then lets a frame pass.
    void Click(const std::string& path) {
        Events().Click(Get<ZEngine::Button>(path));
        Frame();
    }
    // The start screen's first frame, then play: a run in progress.
    void StartRun() {
        Frame();
        Click("StartScreen/PlayButton");
    }
    // Ends a run at once and waits for the game-over screen.
    void EndRun() {
        Control().CharacterDied();
        if (!RunUntil([this] { return Shown("RestartScreen"); }, 30.0))
            throw std::runtime_error("no game-over screen");
        Frame();
    }
};

// A press and release of the primary pointer at a screen point, handled in the next frame.
inline void InjectClick(ZEngine::Vec2 at) {
    ZEngine::Input::InjectPointerDown(at);
    ZEngine::Input::InjectPointerUp(at);
}

}  // namespace screentest
