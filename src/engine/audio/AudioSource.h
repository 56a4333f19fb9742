// AudioSource: plays one clip at a time through its own voice of the audio backend. Play starts
// the clip from its beginning (also when it was playing or paused); Pause holds it and UnPause
// continues; Stop ends it. IsPlaying is true from Play until the clip ends (never, when looping)
// or it is stopped or paused; under the listener's global pause a playing source still counts as
// playing. The loop flag applies from the next Play. A source whose object is deactivated stops.
// One-shots play over the source's own clip and are not reported by IsPlaying.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace ZEngine {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const AudioClip> clip) : Clip_(std::move(clip)) {}
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return Clip_; }
    // Sets the clip; a different clip (nullptr included) stops what was playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // Plays the clip from its start; without a clip, nothing plays.
    void Play();
    // Holds a playing clip; no effect when not playing.
    void Pause();
    // Continues a paused clip where it was held; no effect otherwise.
    void UnPause();
    void Stop();
    bool IsPlaying() const;

    // Plays clip once at volume × volumeScale, beside whatever this source plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    bool Loop() const { return Loop_; }
    void SetLoop(bool loop) { Loop_ = loop; }
    float Volume() const { return Volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);

    void OnDeactivated() override { Stop(); }

    // The backend voice, or AudioBackend::NoVoice before the first use (tests).
    AudioBackend::Voice VoiceId() const { return HasVoice() ? Voice_ : AudioBackend::NoVoice; }

  private:
    bool HasVoice() const;
    AudioBackend::Voice EnsureVoice();

    std::shared_ptr<const AudioClip> Clip_;
    AudioBackend::Voice Voice_ = AudioBackend::NoVoice;
    unsigned Generation_ = 0;  // the backend generation Voice_ belongs to
    float Volume_ = 1.0f;
    bool Loop_ = false;
};

}  // namespace ZEngine
