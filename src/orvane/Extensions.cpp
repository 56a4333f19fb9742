/*
 * Keeps one random generator for all callers, seeded from the system clock on first use.
 */
#include "orvane/Extensions.h"

#include <chrono>

namespace Orvane {

std::mt19937& Extensions::Generator() {
    static std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace Orvane
