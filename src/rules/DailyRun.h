// DailyRun: the run of the day. Everyone who plays it on one UTC day gets the same seed, so the
// same walls and items come for the same play; the next day's seed is another.
#pragma once

#include <cstdint>
#include <ctime>

namespace DailyRun {
// The UTC day of a time as YYYYMMDD (20261225).
std::uint32_t DayOf(std::time_t when);
// Today's UTC day.
std::uint32_t Today();
// The seed of a day: a fixed mix of its number, the same in every build.
std::uint32_t SeedOf(std::uint32_t day);
}  // namespace DailyRun
