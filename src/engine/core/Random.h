// The engine's shared random generator. A float range includes both ends; an integer range
// includes its lower end and excludes its upper end. Every call draws one number, an empty range
// too, so a seeded run draws the same sequence whatever the bounds. Seed it for repeatable runs.
#pragma once

#include <cstdint>
#include <random>

namespace ZEngine {

class Random {
  public:
    // Reseeds the shared generator.
    static void Seed(std::uint64_t seed);
    // A float in [min, max] (both ends included); min when max <= min.
    static float Range(float min, float max);
    // An int in [min, max); min when max <= min.
    static int Range(int min, int max);
    // A float in [0, 1].
    static float Value();
    // The generator itself, for algorithms that take one.
    static std::mt19937& Generator();
};

}  // namespace ZEngine
