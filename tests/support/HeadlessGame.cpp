/*
 * Sets up a seeded, headless Engine on an emptied directory named with the process id. Directory
 * and seed are set before the engine is made, so nothing it does while being built can miss them.
 */
#include "support/HeadlessGame.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/Random.h"
#include "engine/runtime/Settings.h"
#include "gamescene/GameScene.h"

using namespace ZEngine;

HeadlessGame::HeadlessGame(const Options& options)
    : DataDir_((std::filesystem::temp_directory_path() / (options.name + "-" + std::to_string(::getpid())))
                   .string()) {
    std::filesystem::remove_all(DataDir_);
    std::filesystem::create_directories(DataDir_);
    Settings::SetDataDirectoryOverride(DataDir_);
    Random::Seed(options.seed);
    EngineOptions engine;
    engine.headless = true;
    engine.width = 320;
    engine.height = 180;
    engine.render = options.render;
    engine.frameRate = options.frameRate;
    engine.interpolate = options.interpolate;
    Engine_ = std::make_unique<Engine>(engine);
}

HeadlessGame::~HeadlessGame() {
    // Members are destroyed only after this body, so without the reset the engine would outlive
    // its directory.
    Engine_.reset();
    std::filesystem::remove_all(DataDir_);
}

void HeadlessGame::Start() { Engine_->Start({GameScene::Builder()}); }
