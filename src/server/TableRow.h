// TableRow: one line of a world table: a player's best run on a board and its place.
#pragma once

#include <cstdint>
#include <string>

struct TableRow {
    std::int64_t Rank = 0;  // 1 for the best
    std::string Name;
    std::int32_t Score = 0;
    std::int32_t Level = 0;
    double Seconds = 0.0;
    std::int64_t ReceivedMs = 0;
    std::string SubmissionId;
};
