// HumanPlayer: plays a run as a person of a given model would (PlayerModel). It notices each
// wall a reaction time after it comes on screen (later on a lapse), and then, standing on the
// ground, decides how many taps the wall's height takes (tapped as quickly as the thumb goes) and
// when to start so that the flight tops out over the wall's middle. Each tap lands off its moment
// by a normally distributed error, and no two taps come closer than the thumb allows. A wall
// noticed while the character is still in the air waits for the landing; late for a wall, the
// player starts at once. Taco Time is left to the fireball. Seeded: the same seed plays the same
// taps.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "app/PlayerModel.h"

class GameControl;
class Wall;

class HumanPlayer {
  public:
    HumanPlayer(PlayerModel model, std::uint64_t seed);

    // Called once per frame of a run (not paused, not in Taco Time) at game time now.
    // Returns whether to tap in this frame.
    bool Play(const GameControl& control, double now);
    // Forgets the walls of a run that has ended.
    void Forget();
    const PlayerModel& Model() const { return Model_; }

  private:
    struct Watch {
        float lastLeft = 0.0f;    // the wall's left edge last frame
        double noticedAt = -1.0;  // game time the player takes the wall in; -1: not on screen yet
        bool planned = false;     // its taps are decided
    };
    void Look(const GameControl& control, double now);
    // Decides the taps that climb over the wall, from what is seen of it now.
    void Plan(const GameControl& control, const Wall& wall, double now);
    double Gaussian(double deviation);

    PlayerModel Model_;
    std::mt19937 Random_;
    std::vector<Watch> Walls_;  // by place in the wall pool
    std::vector<double> Taps_;  // game times of the taps still to come, in order
};
