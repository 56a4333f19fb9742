/*
 * Makes clips in two ways: at once from checked samples, or later from a stored function. A later
 * clip is a shell whose accessors go through MadeLater, which runs the function once and keeps the
 * result in Made_. Such clips also queue in waiting, so MakeWaiting can make them ahead of need.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/LaterQueue.h"

namespace ZEngine {

namespace {
LaterQueue<AudioClip> waiting;
}  // namespace

AudioClip::AudioClip(std::vector<float> samples, int channels, int sampleRate)
    : Samples_(std::move(samples)), Channels_(channels), SampleRate_(sampleRate) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("AudioClip needs 1 or 2 channels, got " + std::to_string(channels));
    if (sampleRate <= 0)
        throw std::invalid_argument("AudioClip sample rate must be positive, got " +
                                    std::to_string(sampleRate));
    // Five samples in stereo leave a remainder of 1 and are refused.
    if (Samples_.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("AudioClip sample count " + std::to_string(Samples_.size()) +
                                    " is not a whole number of " + std::to_string(channels) +
                                    "-channel frames");
    for (float& s : Samples_) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::vector<float> samples, int channels, int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(samples), channels, sampleRate);
}

AudioClip::AudioClip(Making make) : Later_(true), Make_(std::move(make)), IsMade_(false) {}

std::shared_ptr<const AudioClip> AudioClip::MakeLater(Making make) {
    // Uses new because make_shared cannot reach the private constructor.
    std::shared_ptr<const AudioClip> clip(new AudioClip(std::move(make)));
    waiting.Add(clip);
    return clip;
}

bool AudioClip::IsMade() const { return IsMade_.load(std::memory_order_acquire); }

const AudioClip& AudioClip::MadeLater() const {
    // Threads that ask at the same time wait for one run. If the function throws, the flag stays
    // unset and the next call tries again.
    std::call_once(Making_, [this] {
        Made_ = Make_ ? Make_() : nullptr;
        if (!Made_) Made_ = Make({});
        Make_ = nullptr;
        // Pairs with the acquire in IsMade: a thread that reads true also sees Made_ filled.
        IsMade_.store(true, std::memory_order_release);
    });
    // Goes through Made() again, since the function may itself have returned a later clip.
    return Made_->Made();
}

int AudioClip::MakeWaiting(std::chrono::microseconds budget) {
    return waiting.Drain(budget, &AudioClip::IsMade, &AudioClip::Made);
}

}  // namespace ZEngine
