// Replay: one recorded run, everything needed to play it again and to check its result. A run
// counts from the build of its scene (so a first run includes its time on the start screen) to
// its entry in the table, 4 s of game time after the death. What decides it: the rules it was
// played by (RulesVersion), the seed of the shared random numbers, whether it began at once (a
// restart) or with the start screen's Play, each frame's length, and every input that reached
// it with its frame and the part of the frame it came in. Its result and the frames where the
// score changed and the character died let a replay that comes out differently say where it
// first parted. Plain data; ReplayFile reads and writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/time/Time.h"

struct Replay {
    // An input that reached the run.
    // Leave: the player left the program (or the page) before the run was entered; the run is
    // entered as it stood after that frame and the replay ends there.
    enum class InputKind : std::uint8_t { Tap, Begin, Pause, Resume, Leave };
    struct Input {
        std::uint32_t Frame = 0;
        InputKind Kind = InputKind::Tap;
        ZEngine::Time::Stage Stage = ZEngine::Time::Stage::Hooks;  // where in the frame it came in
        bool operator==(const Input&) const = default;
    };
    // A point the run passed: the score took Value, or the character died (Value 0).
    enum class MarkKind : std::uint8_t { Score, Died };
    struct Mark {
        std::uint32_t Frame = 0;
        MarkKind Kind = MarkKind::Score;
        std::int32_t Value = 0;
        bool operator==(const Mark&) const = default;
    };
    // The run's result, as the table received it.
    struct Result {
        std::int32_t Score = 0;
        std::int32_t Level = 0;
        std::int32_t Walls = 0;
        double Seconds =
            0.0;            // from the start of the run to the death (or the leave, for a run left under way)
        bool Left = false;  // entered on leaving, not 4 s after the death
        bool operator==(const Result&) const = default;
    };

    std::uint64_t RulesVersion = 0;
    std::uint32_t Seed = 0;
    bool BeginsAtOnce = false;      // a restart: no start screen, the run begins on the first frame
    std::uint32_t Day = 0;          // a daily run's UTC day as YYYYMMDD; 0 for any other run
    std::string Player = "person";  // who played: "person", "bot", or "bot:MODEL" for a player model
    Result Outcome;
    std::vector<float> Frames;  // each frame's length in seconds, unscaled
    std::vector<Input> Inputs;  // in the order they came
    std::vector<Mark> Marks;    // in the order they came

    bool operator==(const Replay&) const = default;
};
