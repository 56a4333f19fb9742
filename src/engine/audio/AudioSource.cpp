#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace ZEngine {

AudioSource::~AudioSource() {
    if (HasVoice()) Audio::Backend().DestroyVoice(voice_);
}

bool AudioSource::HasVoice() const {
    return voice_ != AudioBackend::NoVoice && generation_ == Audio::Generation();
}

AudioBackend::Voice AudioSource::EnsureVoice() {
    if (HasVoice()) return voice_;
    AudioBackend& backend = Audio::Backend();
    voice_ = backend.CreateVoice();
    generation_ = Audio::Generation();
    backend.SetVolume(voice_, volume_);
    return voice_;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!clip_) {
        Stop();
        return;
    }
    const auto voice = EnsureVoice();
    Audio::Backend().Play(voice, clip_, loop_);
}

void AudioSource::Pause() {
    if (HasVoice()) Audio::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (HasVoice()) Audio::Backend().Resume(voice_);
}

void AudioSource::Stop() {
    if (HasVoice()) Audio::Backend().Stop(voice_);
}

bool AudioSource::IsPlaying() const { return HasVoice() && Audio::Backend().IsPlaying(voice_); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    Audio::Backend().PlayOneShot(clip, std::min(1.0f, volume_ * scale));
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (HasVoice()) Audio::Backend().SetVolume(voice_, volume_);
}

}  // namespace ZEngine
