// AudioClip: a sound held as PCM samples in memory: 32-bit floats in [-1, 1], mono or stereo
// (interleaved left, right), at 44100 frames per second unless made otherwise. The game makes
// every clip in code (Synth); clips are immutable and shared as std::shared_ptr<const AudioClip>,
// so two sources playing "the same clip" hold the same object. Backends convert a clip to their
// device format once and keep the result while the clip lives.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ZEngine {

class AudioClip {
  public:
    static constexpr int DefaultSampleRate = 44100;

    // Takes interleaved samples. Throws std::invalid_argument for a channel count other than 1
    // or 2, a sample rate <= 0, or a sample count that is not a whole number of frames.
    // Samples outside [-1, 1] (or not finite) are clamped (NaN becomes 0), never played raw.
    AudioClip(std::vector<float> samples, int channels = 1, int sampleRate = DefaultSampleRate);

    static std::shared_ptr<const AudioClip> Make(std::vector<float> samples, int channels = 1,
                                                 int sampleRate = DefaultSampleRate);

    int Channels() const { return Channels_; }
    int SampleRate() const { return SampleRate_; }
    // Frames (one sample per channel each).
    std::size_t FrameCount() const { return Samples_.size() / static_cast<std::size_t>(Channels_); }
    // Length in seconds; 0 for an empty clip.
    double Length() const { return static_cast<double>(FrameCount()) / SampleRate_; }
    const std::vector<float>& Samples() const { return Samples_; }

  private:
    std::vector<float> Samples_;
    int Channels_;
    int SampleRate_;
};

}  // namespace ZEngine
