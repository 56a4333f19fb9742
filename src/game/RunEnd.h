// RunEnd: what the controller announces when a finished run has been entered into the table,
// 4 s of game time after the death. The game-over screen shows it.
#pragma once

struct RunEnd {
    int Score = 0;
    int Level = 0;
    bool ScoreAdded = false;  // the run entered the top-ten table
};
