#include "engine/core/Random.h"

namespace ZEngine {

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
    // Lemire's multiply-and-reject, as GCC's standard library maps a 32-bit generator onto a
    // range: written out so that every standard library (the browser build's too) draws the
    // same numbers from the same seed.
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    auto draw = [&] { return static_cast<std::uint64_t>(Generator()()) * range; };
    std::uint64_t product = draw();
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = draw();
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace ZEngine
