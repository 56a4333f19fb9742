// Wall: the obstacle of a run. Each spawn puts it at x = 15 at a random height that the level caps;
// it scrolls toward the character until its pool reuses it or the character blows it up in Taco
// Time. Its solid collider kills, its trailing trigger scores it (the character applies both).
#pragma once

#include "world/SpawnObject.h"

class Wall : public SpawnObject {
  public:
    bool Scored = false;  // already scored; set by the character, cleared on every spawn

    // Base Initialize, clears Scored, then moves the wall to (15, y) with y drawn between the
    // bounds the controller's tuning and level give (cap = WallMaxY - (Level-1) x WallLevelReduction;
    // low = cap with MaxWallHeight else WallMinY; high = max(WallMinY, cap)).
    void Initialize() override;
    // Parks the wall, plays the explosion sound and sets the controller's explosion going where
    // the wall stood (same height the explosion had), scrolling with the world.
    void BlowUp();

  private:
    static constexpr float SpawnXPosition = 15.0f;
};
