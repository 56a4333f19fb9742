// AudioBackend: what the audio sources play through. A voice is one source's playback slot:
// it plays one clip at a time from its start, optionally looping, and can be paused on its own.
// The listener's volume scales every voice; the global pause holds every voice (and one-shot)
// where it is, and a voice that was playing still counts as playing while held. A voice paused
// on its own does not count as playing. Two implementations: SDL_mixer and a null backend that
// plays nothing but keeps playback time, so "is it still playing" answers the same headless.
#pragma once

#include <memory>

namespace ZEngine {

class AudioClip;

class AudioBackend {
  public:
    using Voice = int;
    static constexpr Voice NoVoice = -1;

    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    virtual Voice CreateVoice() = 0;
    // Stops and frees the voice; an unknown voice is ignored.
    virtual void DestroyVoice(Voice voice) = 0;
    // Plays clip from its start on voice (replacing what it played), looping if asked; an empty
    // clip ends at once.
    virtual void Play(Voice voice, const std::shared_ptr<const AudioClip>& clip, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    // Holds a playing voice; Resume continues from there. Both ignore voices that are not playing.
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    // Source volume in [0, 1]; the listener volume multiplies it.
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Playing (or held by the global pause); false once a clip has ended, when stopped or paused.
    virtual bool IsPlaying(Voice voice) const = 0;
    // Plays clip once, on no voice of its own (not reported by IsPlaying).
    virtual void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) = 0;

    virtual void SetListenerVolume(float volume) = 0;
    virtual void SetGlobalPause(bool paused) = 0;
    // Once per frame with the unscaled frame time.
    virtual void Update(float unscaledSeconds) = 0;
};

}  // namespace ZEngine
