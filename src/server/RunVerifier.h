// RunVerifier: decides whether a submitted replay earns a place, by playing it headless with
// the game's own rules (ReplayCheck). It refuses unplayed a replay of other rules, one stating
// a run longer than MaxGameSeconds, and one whose frames are on average shorter than any
// display shows (a clock stretched to give the player more time); it gives up on one that
// takes longer than the time box to play. One run is played at a time: the engine it builds
// is the process's own, so calls from several threads wait their turn.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "replay/Replay.h"

class RunVerifier {
  public:
    struct Limits {
        double wallSeconds = 10.0;               // time box for playing one replay
        double maxGameSeconds = 3 * 3600;        // longer claimed runs are refused unplayed
        double shortestMeanFrame = 1.0 / 500.0;  // faster than the fastest display
    };
    struct Verdict {
        bool reproduced = false;
        std::string reason;            // why not, for the player
        std::optional<Replay> replay;  // as read, when it could be read
    };

    explicit RunVerifier(Limits limits) : Limits_(limits) {}

    // Plays bytes and says whether they reproduce the result they claim.
    Verdict Verify(std::span<const std::uint8_t> bytes);

  private:
    std::string Implausible(const Replay& replay) const;

    Limits Limits_;
    std::mutex Turn_;
};
