/*
 * Plays a clip through a backend voice that is created on the first Play with a clip. The source
 * stores the generation its voice came from; after the backend is replaced HasVoice turns false,
 * the old number is left alone, and the next Play gets a new voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace ZEngine {

AudioSource::~AudioSource() {
    if (HasVoice()) Audio::Backend().DestroyVoice(Voice_);
}

bool AudioSource::HasVoice() const {
    // A new backend may give the same number to another source, so the number alone proves
    // nothing.
    return Voice_ != AudioBackend::NoVoice && Generation_ == Audio::Generation();
}

AudioBackend::Voice AudioSource::EnsureVoice() {
    if (HasVoice()) return Voice_;
    AudioBackend& backend = Audio::Backend();
    Voice_ = backend.CreateVoice();
    // Read after Backend(), which may itself install a backend and raise the generation.
    Generation_ = Audio::Generation();
    // A volume set while there was no voice is held only in Volume_.
    backend.SetVolume(Voice_, Volume_);
    return Voice_;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == Clip_) return;
    Stop();
    Clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!Clip_) {
        Stop();
        return;
    }
    const auto voice = EnsureVoice();
    Audio::Backend().Play(voice, Clip_, Loop_);
}

void AudioSource::Pause() {
    if (HasVoice()) Audio::Backend().Pause(Voice_);
}

void AudioSource::UnPause() {
    if (HasVoice()) Audio::Backend().Resume(Voice_);
}

void AudioSource::Stop() {
    if (HasVoice()) Audio::Backend().Stop(Voice_);
}

bool AudioSource::IsPlaying() const { return HasVoice() && Audio::Backend().IsPlaying(Voice_); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    // Volume 0.5 with scale 3 gives 1.5, cut to 1; with scale 0.5 it gives 0.25.
    Audio::Backend().PlayOneShot(clip, std::min(1.0f, Volume_ * scale));
}

void AudioSource::SetVolume(float volume) {
    Volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (HasVoice()) Audio::Backend().SetVolume(Voice_, Volume_);
}

}  // namespace ZEngine
