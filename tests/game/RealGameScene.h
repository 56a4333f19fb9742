// RealGameScene: the game's own scene (GameScene::Build), headless, with the statics that a
// test may have changed reset first and restored afterwards.
#pragma once

#include <memory>
#include <string>

#include "GameTestScene.h"
#include "scene/GameScene.h"

namespace gametest {

struct RealGameScene {
    std::unique_ptr<Engine> engine;

    explicit RealGameScene(const std::string& dataDir) {
        ResetStatics(dataDir);
        EngineOptions options;
        options.headless = true;
        options.render = false;
        engine = std::make_unique<Engine>(options);
        engine->Start({GameScene::Build});
    }
    ~RealGameScene() {
        Orvane::Dialogs::Clear();
        engine.reset();
        Time::SetTimeScale(1.0f);
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1.0f);
        Application::ClearQuit();
    }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Frame(Engine::HeadlessFrame);
    }
    bool Shown(const char* path) const { return engine->GetScene().Find(path)->IsActive(); }
};

// A data directory of this test process's own.
inline std::string ProcessDataDir(const char* prefix) {
    const auto dir = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace gametest
