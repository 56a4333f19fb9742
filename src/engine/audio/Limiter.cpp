#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ZEngine {

Limiter::Limiter(int sampleRate, int channels, float makeup)
    : channels_(channels), makeup_(makeup), release_(1.0f - std::exp(-1.0f / (ReleaseSeconds * static_cast<float>(sampleRate)))) {
    assert(sampleRate > 0 && channels >= 1 && makeup > 0.0f);
}

void Limiter::Process(float* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<long>(f) * channels_;
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c) {
            frame[c] *= makeup_;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        gain_ += (1.0f - gain_) * release_;
        // Turned down at once, on every channel alike, so the picture of the sound stays.
        if (peak * gain_ > Ceiling) gain_ = Ceiling / peak;
        for (int c = 0; c < channels_; ++c) frame[c] = std::clamp(frame[c] * gain_, -Ceiling, Ceiling);
    }
}

}  // namespace ZEngine
