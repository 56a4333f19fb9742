// NullAudioBackend: plays no sound but runs every voice's clock, advanced by the unscaled frame
// time in Update and standing still under the global pause, so that a source stops "playing"
// after its clip's length, loops forever when looping, and waits while paused, as with a device.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace ZEngine {

class NullAudioBackend : public AudioBackend {
  public:
    const char* Name() const override { return "null"; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, const std::shared_ptr<const AudioClip>& clip, bool loop) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override;
    void SetListenerVolume(float volume) override { ListenerVolume_ = volume; }
    void SetGlobalPause(bool paused) override { GlobalPause_ = paused; }
    void Update(float unscaledSeconds) override;

    // Seconds into the voice's clip (0 when not playing).
    double PlaybackTime(Voice voice) const;
    // The volume the voice would sound at: source volume × listener volume.
    float EffectiveVolume(Voice voice) const;
    int LiveVoiceCount() const;

  private:
    struct VoiceState {
        bool used = false;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        float volume = 1.0f;
        double length = 0.0;
        double position = 0.0;
    };
    VoiceState* Find(Voice voice);
    const VoiceState* Find(Voice voice) const;

    std::vector<VoiceState> Voices_;
    float ListenerVolume_ = 1.0f;
    bool GlobalPause_ = false;
};

}  // namespace ZEngine
