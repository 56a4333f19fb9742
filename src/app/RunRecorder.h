// RunRecorder: the figures of every run the bot plays, for measuring how the game plays: how
// long a run lasted, the level it reached, its score, the items caught, the Taco Times, and every
// wall it met (its height over the ground, the level then, and whether it was jumped, blown up
// by the fireball or ended the run). It watches the scene from outside once a frame and changes
// nothing. A run counts from the moment it is in game until the character has died; a run still
// going when the program ends is not among the finished ones.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vec2.h"

class GameControl;
namespace ZEngine {
class Scene;
}

class RunRecorder {
  public:
    enum class Outcome { Jumped, BlownUp, Fatal };
    struct WallMet {
        int level = 0;
        float height = 0.0f;  // the wall's top over the ground
        Outcome outcome = Outcome::Jumped;
    };
    struct Run {
        double seconds = 0.0;
        int level = 0;
        int score = 0;
        int itemsCaught = 0;
        int tacoTimes = 0;
        std::vector<WallMet> walls;  // in the order they were passed
    };

    // Called once per frame, before input, with the scene being played and the game time.
    void Observe(ZEngine::Scene& scene, double now);
    const std::vector<Run>& Finished() const { return Finished_; }
    // One line: "seconds=S level=L score=P items=I taco-times=T walls=L:H:j|b|f,..."
    static std::string Describe(const Run& run);

  private:
    struct ItemWatch {
        bool inFlight = false;
        ZEngine::Vec2 last;
    };
    struct WallWatch {
        bool inPlay = false;
        float lastLeft = 0.0f;
        float top = 0.0f;       // the top as last seen
        bool resolved = false;  // its outcome is recorded
    };
    void Begin(double now);
    void Follow(const GameControl& control);
    void FollowItems(const GameControl& control);
    void FollowWalls(const GameControl& control, bool ended);
    void End(const GameControl& control, double now);

    const GameControl* Control_ = nullptr;  // the scene's controller the watches belong to
    float GroundTop_ = 0.0f;                // the ground's top in this scene
    bool InRun_ = false;
    bool WasTacoTime_ = false;
    double StartedAt_ = 0.0;
    Run Current_;
    std::vector<std::vector<ItemWatch>> Items_;  // by item pool, then place in the pool
    std::vector<WallWatch> Walls_;               // by place in the wall pool
    std::vector<Run> Finished_;
};
