// RealGameScene: the game's own scene (GameScene::Builder), headless, on a data directory with
// no table yet. By default it draws only when asked and its frames are 1/60 s; options may make
// it draw every frame or at another rate.
#pragma once

#include <memory>
#include <string>

#include "GameTestScene.h"
#include "gamescene/GameScene.h"

namespace gametest {

struct RealGameScene {
    std::unique_ptr<ZEngine::Engine> engine;

    static ZEngine::EngineOptions Headless() {
        ZEngine::EngineOptions options;
        options.headless = true;
        options.render = false;
        return options;
    }

    explicit RealGameScene(const std::string& dataDir, const ZEngine::EngineOptions& options = Headless()) {
        UseEmptyDataDirectory(dataDir);
        engine = std::make_unique<ZEngine::Engine>(options);
        engine->Start({GameScene::Builder()});
    }
    GameControl& Control() { return *engine->GetScene().FindComponent<GameControl>(); }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / engine->FrameLength() + 0.5)); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Frame();
    }
    bool Shown(const char* path) const { return engine->GetScene().Find(path)->IsActive(); }
};

// A data directory of this test process's own.
inline std::string ProcessDataDir(const char* prefix) {
    const auto dir =
        std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace gametest
