// ScoreCounts: how many best runs each board holds per score, kept at four widths (the score
// itself, then groups of 256, 65,536 and 16,777,216 scores), so a rank adds up at most 4 x 255
// counts instead of counting every row ahead of it. A store collects the changes of one
// submission here and writes them in one order, so two transactions never lock the same
// count rows in opposite orders.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

class ScoreCounts {
  public:
    static constexpr int Levels = 4;
    static constexpr int LevelBits = 8;

    struct Change {
        std::uint32_t board = 0;
        int level = 0;
        std::int64_t prefix = 0;  // Ordered(score) >> (level * LevelBits)
        std::int64_t runs = 0;    // added (negative: taken away)
    };

    // The score as a non-negative number in the same order.
    static std::int64_t Ordered(std::int32_t score) { return std::int64_t{score} + 2147483648LL; }

    // One more (runs = 1) or one fewer (runs = -1) best run of this score on the board.
    void Count(std::uint32_t board, std::int32_t score, std::int64_t runs);
    // What to write, in the order of (board, level, prefix); changes that cancel are left out.
    std::vector<Change> Changes() const;

  private:
    std::map<std::tuple<std::uint32_t, int, std::int64_t>, std::int64_t> Runs_;
};
