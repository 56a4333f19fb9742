// ReplayBook: the replays kept beside the top-ten table, as the screens ask for them. The app
// implements it; the game-over screen and the table screen name a row by its rank (0: the best)
// and never touch the files. Watching leaves the scene: the app plays the replay in a scene of
// its own and, when the player leaves it, rebuilds the game scene opened where the player was.
#pragma once

#include <cstddef>

#include "game/RunEnd.h"

class ReplayBook {
  public:
    // Where a player who leaves a watched replay comes back to.
    struct Return {
        RunEnd End;          // the game-over screen of this run
        int TablePage = -1;  // and the table screen over it at this page; -1: no table
    };

    // Whether the row at rank has a replay this build can play (false past the table's end).
    virtual bool HasReplay(std::size_t rank) const = 0;
    // Plays the row's replay from the end of this frame; a row without one changes nothing.
    virtual void Watch(std::size_t rank, const Return& from) = 0;

  protected:
    ~ReplayBook() = default;
};
