// AutoplayBot: plays the game through the same input a player has, looking only at what a
// player sees: where the character and the walls are, how fast the world scrolls and how a jump
// feels. It taps to clear the next wall, timing the jump so that the character is at the top of
// its flight as the wall passes under it, and tapping again while still rising when the wall is
// too tall for one jump. On the start screen it presses play, on the game-over screen (after a
// moment) play again, so an autoplay run goes on for as long as it is left running.
// It leaves Taco Time to the fireball, which blows walls up. Given a player model, it plays as
// that kind of person would instead (HumanPlayer): the screens the same, the run with human taps.
#pragma once

#include <optional>
#include <vector>

#include "app/HumanPlayer.h"

class GameControl;
namespace ZEngine {
class Scene;
class SceneObject;
}  // namespace ZEngine
class Wall;

class AutoplayBot {
  public:
    // Called once per frame, before input, with the scene being played.
    void BeforeFrame(ZEngine::Scene& scene);
    // Plays runs as this player from now on; empty: perfectly.
    void SetPlayer(std::optional<HumanPlayer> player) { Player_ = std::move(player); }
    const HumanPlayer* Player() const { return Player_ ? &*Player_ : nullptr; }
    // Runs started, walls seen scored in all runs and in the first run (figures for tests and
    // benchmarks).
    int RunsStarted() const { return RunsStarted_; }
    int WallsCleared() const { return WallsCleared_; }
    int FirstRunWalls() const { return FirstRunWalls_; }

  private:
    void HandleScreens(ZEngine::Scene& scene);
    void PlayRun(const GameControl& control);
    void PlayRunPerfectly(const GameControl& control);
    const Wall* NextWall(const GameControl& control, float characterLeft) const;
    static void Tap();
    void CountScoredWalls(const GameControl& control);

    double GameOverSince_ = -1.0;  // unscaled time the game-over screen appeared, -1: not shown
    int RunsStarted_ = 0;
    int WallsCleared_ = 0;
    int FirstRunWalls_ = 0;
    std::vector<char> Counted_;  // by place in the wall pool: counted while it stays scored
    std::optional<HumanPlayer> Player_;
};
