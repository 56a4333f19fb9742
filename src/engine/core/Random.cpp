#include "engine/core/Random.h"

std::mt19937& Random::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void Random::Seed(std::uint64_t seed) { Generator().seed(static_cast<std::mt19937::result_type>(seed)); }

float Random::Range(float min, float max) {
    // Every call draws, an empty range too, so the sequence of a seeded run does not depend on
    // the bounds. Closed interval: the generator's maximum maps to max exactly.
    const double unit = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
    if (max <= min) return min;
    return static_cast<float>(min + (max - min) * unit);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        Generator()();  // draws all the same, as above
        return min;
    }
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Generator());
}

float Random::Value() { return Range(0.0f, 1.0f); }
