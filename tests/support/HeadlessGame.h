// HeadlessGame: the game's own scene in an engine of this process's own, headless and seeded,
// on a fresh data directory that goes with it: what a benchmark drives frame by frame. The
// picture is small (drawn poses do not depend on its size) and drawn only when asked to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Engine.h"

class HeadlessGame {
  public:
    struct Options {
        std::string name;  // names its data directory, made empty under the temporary folder
        float frameRate = 60.0f;
        bool render = true;
        bool interpolate = false;
        std::uint32_t seed = 1;
    };

    // Makes the engine; the scene is built by Start, so hooks can be set before its first frame.
    explicit HeadlessGame(const Options& options);
    // The engine goes first, then its data directory.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Builds the game scene.
    void Start();
    ZEngine::Engine& GetEngine() { return *Engine_; }

  private:
    std::string DataDir_;
    std::unique_ptr<ZEngine::Engine> Engine_;
};
