// The limiter at the end of the mix: quiet sound passes untouched, a stack of loud ones is held
// under full scale without falling silent, and the gain comes back once the stack is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Limiter.h"

using namespace ZEngine;

namespace {

constexpr int Rate = 44100;

// Stereo frames of sines of these amplitudes (at unrelated pitches), summed, for `seconds`.
std::vector<float> Stack(std::initializer_list<float> amplitudes, float seconds) {
    const int frames = static_cast<int>(seconds * Rate);
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    float pitch = 220.0f;
    for (float amplitude : amplitudes) {
        for (int f = 0; f < frames; ++f) {
            const float v = amplitude * std::sin(2.0f * 3.14159265f * pitch * static_cast<float>(f) / Rate);
            out[2 * f] += v;
            out[2 * f + 1] += v;
        }
        pitch *= 1.37f;
    }
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace

TEST(AudioLimiter, QuietSoundPassesUnchanged) {
    Limiter limiter(Rate, 2);
    const std::vector<float> in = Stack({0.4f, 0.3f}, 0.5f);
    std::vector<float> out = in;
    limiter.Process(out.data(), static_cast<int>(out.size() / 2));
    EXPECT_EQ(out, in);
}

TEST(AudioLimiter, AStackOfLoudSoundsStaysUnderFullScaleAndStaysLoud) {
    Limiter limiter(Rate, 2);
    std::vector<float> sound = Stack({0.9f, 0.8f, 0.7f, 0.9f}, 0.5f);  // peaks above 3
    ASSERT_GT(Peak(sound), 2.0f);
    // In buffers of a device's size, as the mixer hands them over.
    for (std::size_t at = 0; at < sound.size(); at += 2048)
        limiter.Process(sound.data() + at,
                        static_cast<int>(std::min<std::size_t>(2048, sound.size() - at) / 2));
    EXPECT_LE(Peak(sound), Limiter::Ceiling);
    EXPECT_GT(Peak(sound), 0.8f * Limiter::Ceiling) << "held at the ceiling, not silenced";
}

TEST(AudioLimiter, TheGainComesBackAfterTheLoudPartEnds) {
    Limiter limiter(Rate, 2);
    std::vector<float> loud = Stack({2.0f}, 0.1f);
    limiter.Process(loud.data(), static_cast<int>(loud.size() / 2));
    EXPECT_LT(limiter.Gain(), 0.5f);
    std::vector<float> quiet = Stack({0.3f}, 2.0f);
    limiter.Process(quiet.data(), static_cast<int>(quiet.size() / 2));
    EXPECT_GT(limiter.Gain(), 0.999f);
}
