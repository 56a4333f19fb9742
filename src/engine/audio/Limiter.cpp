/*
 * Applies the makeup gain to each frame, finds its loudest channel and steers one gain shared by
 * all channels: gradually up towards 1, at once down when the peak would pass Ceiling.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ZEngine {

// At 44100 frames per second the release spans 11025 frames, so Release_ is about 0.00009 per
// frame.
Limiter::Limiter(int sampleRate, int channels, float makeup)
    : Channels_(channels),
      Makeup_(makeup),
      Release_(1.0f - std::exp(-1.0f / (ReleaseSeconds * static_cast<float>(sampleRate)))) {
    assert(sampleRate > 0 && channels >= 1 && makeup > 0.0f);
}

void Limiter::Process(float* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<long>(f) * Channels_;
        float peak = 0.0f;
        for (int c = 0; c < Channels_; ++c) {
            frame[c] *= Makeup_;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        Gain_ += (1.0f - Gain_) * Release_;
        // Turned down at once, on every channel alike, so the picture of the sound stays.
        if (peak * Gain_ > Ceiling) Gain_ = Ceiling / peak;
        // A peak of 1.78 has set the gain to 0.5 and leaves at 0.89; the clamp removes any
        // rounding excess.
        for (int c = 0; c < Channels_; ++c) frame[c] = std::clamp(frame[c] * Gain_, -Ceiling, Ceiling);
    }
}

}  // namespace ZEngine
