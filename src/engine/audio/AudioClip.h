// AudioClip: a sound held as PCM samples in memory: 32-bit floats in [-1, 1], mono or stereo
// (interleaved left, right), at 44100 frames per second unless made otherwise. The game makes
// every clip in code (Synth); clips are immutable and shared as std::shared_ptr<const AudioClip>,
// so two sources playing "the same clip" hold the same object. Backends convert a clip to their
// device format once and keep the result while the clip lives. A clip may be made before its
// sound is (MakeLater): the game's sounds cost its start, and few are heard on the first screen.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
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
    using Making = std::function<std::shared_ptr<const AudioClip>()>;
    // A clip whose sound `make` makes the first time anything asks about it (or MakeWaiting
    // does); a make that gives nothing is an empty clip. Its object is the clip from the start.
    static std::shared_ptr<const AudioClip> MakeLater(Making make);
    // Makes the sounds of clips made later that nothing has asked about yet, oldest first, until
    // `budget` is spent (at least one). Returns how many it made; 0 when none waits.
    static int MakeWaiting(std::chrono::microseconds budget);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    int Channels() const { return Made().Channels_; }
    int SampleRate() const { return Made().SampleRate_; }
    // Frames (one sample per channel each).
    std::size_t FrameCount() const {
        const AudioClip& clip = Made();
        return clip.Samples_.size() / static_cast<std::size_t>(clip.Channels_);
    }
    // Length in seconds; 0 for an empty clip.
    double Length() const { return static_cast<double>(FrameCount()) / SampleRate(); }
    const std::vector<float>& Samples() const { return Made().Samples_; }
    // False for a clip made later whose sound is not made yet.
    bool IsMade() const;

  private:
    explicit AudioClip(Making make);
    // This clip, or the one its make gave.
    const AudioClip& Made() const { return Later_ ? MadeLater() : *this; }
    const AudioClip& MadeLater() const;

    std::vector<float> Samples_;
    int Channels_ = 1;
    int SampleRate_ = DefaultSampleRate;
    const bool Later_ = false;
    mutable Making Make_;
    mutable std::once_flag Making_;
    mutable std::shared_ptr<const AudioClip> Made_;
    mutable std::atomic<bool> IsMade_{true};
};

}  // namespace ZEngine
