/*
 * Keeps a clock for each voice, so code that asks whether a sound is still playing gets a timed
 * answer without a device. A voice is an index into Voices_; Find turns it into its slot or null,
 * and calls on an unknown or destroyed voice do nothing or report false or zero. Play takes the
 * clip's length and rewinds, Update moves the clocks and ends or wraps them, and the queries read
 * the result.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace ZEngine {

NullAudioBackend::VoiceState* NullAudioBackend::Find(Voice voice) {
    if (voice < 0 || voice >= static_cast<Voice>(Voices_.size()) || !Voices_[voice].used) return nullptr;
    return &Voices_[voice];
}

const NullAudioBackend::VoiceState* NullAudioBackend::Find(Voice voice) const {
    return const_cast<NullAudioBackend*>(this)->Find(voice);
}

AudioBackend::Voice NullAudioBackend::CreateVoice() {
    // The lowest free slot is reused, so a destroyed voice's number can come back as a new voice;
    // holders must drop it.
    for (std::size_t i = 0; i < Voices_.size(); ++i) {
        if (Voices_[i].used) continue;
        Voices_[i] = VoiceState{};
        Voices_[i].used = true;
        return static_cast<Voice>(i);
    }
    Voices_.push_back(VoiceState{});
    Voices_.back().used = true;
    return static_cast<Voice>(Voices_.size() - 1);
}

void NullAudioBackend::DestroyVoice(Voice voice) {
    if (auto* v = Find(voice)) *v = VoiceState{};
}

void NullAudioBackend::Play(Voice voice, const std::shared_ptr<const AudioClip>& clip, bool loop) {
    auto* v = Find(voice);
    if (!v) return;
    v->length = clip ? clip->Length() : 0.0;
    v->position = 0.0;
    v->loop = loop;
    v->paused = false;
    // A null or empty clip never starts, so a playing voice has a length above zero, which fmod in
    // Update relies on.
    v->playing = v->length > 0.0;
}

void NullAudioBackend::Stop(Voice voice) {
    if (auto* v = Find(voice)) {
        v->playing = false;
        v->paused = false;
        v->position = 0.0;
    }
}

void NullAudioBackend::Pause(Voice voice) {
    // Playing stays true during a pause, so the position is kept and Resume carries on from it.
    if (auto* v = Find(voice); v && v->playing) v->paused = true;
}

void NullAudioBackend::Resume(Voice voice) {
    if (auto* v = Find(voice); v && v->playing) v->paused = false;
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
    if (auto* v = Find(voice)) v->volume = volume;
}

bool NullAudioBackend::IsPlaying(Voice voice) const {
    const auto* v = Find(voice);
    return v && v->playing && !v->paused;
}

void NullAudioBackend::PlayOneShot(const std::shared_ptr<const AudioClip>&, float) {
    // Nothing to hear and nothing reports on one-shots: there is no state to keep.
}

void NullAudioBackend::Update(float unscaledSeconds) {
    if (GlobalPause_ || unscaledSeconds <= 0.0f) return;
    for (auto& v : Voices_) {
        if (!v.used || !v.playing || v.paused) continue;
        v.position += unscaledSeconds;
        if (v.position < v.length) continue;
        if (v.loop) {
            // Keeps the overshoot so loops don't drift: 2.2 s into a 2 s clip becomes 0.2 s.
            v.position = std::fmod(v.position, v.length);
        } else {
            v.playing = false;
            v.position = 0.0;
        }
    }
}

double NullAudioBackend::PlaybackTime(Voice voice) const {
    const auto* v = Find(voice);
    return v && v->playing ? v->position : 0.0;
}

float NullAudioBackend::EffectiveVolume(Voice voice) const {
    const auto* v = Find(voice);
    return v ? v->volume * ListenerVolume_ : 0.0f;
}

int NullAudioBackend::LiveVoiceCount() const {
    int n = 0;
    for (const auto& v : Voices_) n += v.used ? 1 : 0;
    return n;
}

}  // namespace ZEngine
