// WallHeights: the bounds a wall's height is drawn from, before the level lowers the cap; the
// run gives them to every wall it spawns.
#pragma once

struct WallHeights {
    float MinY = -4.0f;
    float MaxY = -1.0f;
    float LevelReduction = 0.2f;  // the cap comes down this much a level above the first
    bool AlwaysHighest = false;   // every wall at the cap (a debug switch)
};
