// RunEnd: what the controller announces when a finished run has been entered into the table,
// 4 s of game time after the death. The game-over screen shows it.
#pragma once

struct RunEnd {
    int Score = 0;
    int Level = 0;
    bool ScoreAdded = false;  // the run entered the top-ten table
    int Walls = 0;            // walls cleared: jumped or blown up
    double Seconds = 0.0;     // game time from the start of the run to the death (or the leave)
    bool Left = false;        // entered as the player left, not 4 s after the death
};
