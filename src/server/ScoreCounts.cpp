/*
 * Sums signed changes in an ordered map, one entry per level for each score counted, and lists
 * those that did not end at zero.
 */
#include "server/ScoreCounts.h"

void ScoreCounts::Count(std::uint32_t board, std::int32_t score, std::int64_t runs) {
    const std::int64_t ordered = Ordered(score);
    // Score 1000 falls under prefix 8388611 at level 1, shared by scores 768 to 1023.
    for (int level = 0; level < Levels; ++level)
        Runs_[{board, level, ordered >> (level * LevelBits)}] += runs;
}

std::vector<ScoreCounts::Change> ScoreCounts::Changes() const {
    std::vector<Change> changes;
    for (const auto& [where, runs] : Runs_) {
        if (runs == 0) continue;
        const auto& [board, level, prefix] = where;
        changes.push_back({.board = board, .level = level, .prefix = prefix, .runs = runs});
    }
    return changes;
}
