/*
 * Turns a UTC date into a decimal day number, and mixes that number into the seed.
 */
#include "rules/DailyRun.h"

namespace DailyRun {

std::uint32_t DayOf(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    // tm_year counts from 1900 and tm_mon from 0: 25 December 2026 gives 20260000 + 1200 + 25 =
    // 20261225.
    return static_cast<std::uint32_t>((utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday);
}

std::uint32_t Today() { return DayOf(std::time(nullptr)); }

std::uint32_t SeedOf(std::uint32_t day) {
    // SplitMix64's finaliser: neighbouring days get unrelated seeds.
    std::uint64_t z = static_cast<std::uint64_t>(day) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

}  // namespace DailyRun
