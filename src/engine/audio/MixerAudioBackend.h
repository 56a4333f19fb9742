// MixerAudioBackend: plays voices on SDL_mixer channels, one channel per source and a few
// shared channels for one-shots. Clips are converted from float PCM to the device's format the
// first time they play and kept until the clip is gone or the backend closes; the device is
// opened at 44100 Hz, stereo, float. Volumes are applied per channel (source × listener). The
// mixer itself cuts its sum off at full scale, so clips are converted Headroom times as loud, and
// the finished mix gets that back in a Limiter, which keeps every sample under full scale.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"

struct Mix_Chunk;

namespace ZEngine {

class MixerAudioBackend : public AudioBackend {
  public:
    static constexpr int Frequency = 44100;
#ifdef __EMSCRIPTEN__
    // The page mixes on its own thread and hands every block to the audio thread in a message,
    // which costs it more than the mixing: larger blocks, fewer messages, the same sound queued.
    static constexpr int BlockFrames = 2048;
#else
    static constexpr int BlockFrames = 1024;
#endif
    static constexpr int MaxOneShotChannels = 8;
    // Clips are mixed this much quieter: four sounds at full scale may meet before the mixer's
    // own sum is cut off. The limiter gives the level back.
    static constexpr float Headroom = 0.25f;

    // Opens the audio device; throws std::runtime_error with SDL's reason when it cannot.
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    const char* Name() const override { return "sdl_mixer"; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, const std::shared_ptr<const AudioClip>& clip, bool loop) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override;
    void SetListenerVolume(float volume) override;
    void SetGlobalPause(bool paused) override;
    void Update(float unscaledSeconds) override;

    // Clips converted to the device format and still held.
    std::size_t ConvertedClipCount() const { return Chunks_.size(); }

  private:
    enum class Use { Free, Voice, OneShot };
    struct Channel {
        Use use = Use::Free;
        bool paused = false;  // paused on its own (not by the global pause)
        float volume = 1.0f;
    };
    struct Converted {
        std::weak_ptr<const AudioClip> clip;  // tells a live clip from a new one at the same address
        Mix_Chunk* chunk;
    };

    // SDL_mixer's post-mix hook: limits the finished stereo float mix in place.
    static void LimitMix(void* limiter, unsigned char* stream, int bytes);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    Mix_Chunk* Convert(const AudioClip& clip) const;
    void DropExpiredChunks();
    int TakeChannel(Use use);
    bool IsVoice(Voice voice) const;
    void ApplyVolume(int channel);

    std::unordered_map<const AudioClip*, Converted> Chunks_;
    std::vector<Channel> Channels_;  // index = SDL_mixer channel number
    int NextOneShot_ = 0;            // round robin among one-shot channels when all are busy
    float ListenerVolume_ = 1.0f;
    bool GlobalPause_ = false;
    int DeviceFrequency_ = 0;
    unsigned short DeviceFormat_ = 0;
    int DeviceChannels_ = 0;
    bool OwnsSubsystem_ = false;
    std::unique_ptr<Limiter> Limiter_;  // the post-mix stage; its address is the hook's
    float Headroom_ = 1.0f;             // Headroom, once the limiter is in place
};

}  // namespace ZEngine
