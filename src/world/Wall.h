// Wall: the obstacle of a run. Each spawn puts it at x = 15 at a random height that the level caps;
// it scrolls toward the character until its pool reuses it or the character blows it up in Taco
// Time; past the left edge of the play area it coasts out of the physics world, where it costs a
// step nothing. Its solid collider kills, its trailing trigger scores it (the character applies
// both).
#pragma once

#include "world/SpawnObject.h"

class RunView;

class Wall : public SpawnObject {
  public:
    bool Scored = false;     // already scored; set by the character, cleared on every spawn
    RunView* Run = nullptr;  // set by the template

    // Base Initialize, clears Scored, then moves the wall to (15, y) with y drawn between the
    // bounds the run's wall heights and level give (cap = MaxY - (Level-1) x LevelReduction;
    // low = cap with AlwaysHighest else MinY; high = max(MinY, cap)).
    void Initialize() override;
    // A wall in play whose x is below minus the run's ground width coasts out of reach.
    void OnFrame() override;
    // Parks the wall, plays the run's explosion sound and sets its explosion going where the wall
    // stood (same height the explosion had), scrolling with the world.
    void BlowUp();

  private:
    static constexpr float SpawnXPosition = 15.0f;
};
