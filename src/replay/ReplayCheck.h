// ReplayCheck: plays a replay's bytes headless and says whether the run reproduced the result it
// records. This is the whole check a server needs: bytes in, a verdict out. It refuses bytes
// that are not a replay of these rules (ReplayFile, the rules version) before simulating
// anything, simulates no more than the frames the replay states, and gives up once the wall
// clock passes the limit. It builds its own headless engine: call it where no other engine
// lives (its run enters no score table and touches no file).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "replay/Replay.h"

struct ReplayCheck {
    enum class Verdict {
        Reproduced,  // the run came out as recorded
        Differed,    // it came out differently: message says where it first parted
        Refused,     // not a replay this build can check: message says why
    };
    Verdict verdict = Verdict::Refused;
    std::string message;
    std::optional<Replay> replay;  // the replay as read (absent when refused unread)
    Replay::Result result;         // what the run gave (Reproduced and Differed)

    struct Limits {
        double wallSeconds = 60.0;  // give up (Refused) after this much real time
    };

    // Reads and plays bytes under limits.
    static ReplayCheck Run(std::span<const std::uint8_t> bytes, const Limits& limits);
    static ReplayCheck Run(std::span<const std::uint8_t> bytes) { return Run(bytes, Limits{}); }
    // Why this build cannot play a replay of its rules version; empty when it can.
    static std::string RulesRefusal(const Replay& replay);
    // The same for a replay already read (the rules version is checked all the same).
    static ReplayCheck Play(const Replay& replay, const Limits& limits);

    // "replay: score=S level=L seconds=T walls=W", the result as the command line prints it.
    std::string Line() const;
    // "replay-of: player=P day=YYYY-MM-DD|none": who played (a bot or a player model is named
    // so) and the day of a daily run.
    std::string About() const;
};
