/*
 * Plays clips through SDL_mixer, where a voice is the mixer channel of the same number and
 * one-shots use a capped set of channels of their own. A clip is converted to the device format on
 * its first play and cached by address while it lives. With a float device, chunks are scaled down
 * by Headroom and a limiter gives the level back after mixing, on the mixer's thread. The mixer
 * has one paused state per channel, so a voice's own pause and the global pause are tracked here
 * separately.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace ZEngine {

MixerAudioBackend::MixerAudioBackend() {
    // Audio is started only if it is not running yet, and only then closed again by this object.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
        OwnsSubsystem_ = true;
    }
    // Mixed in float, which has room above full scale, so that the limiter sees the true sum of
    // the channels and not one already cut off at full scale.
    if (Mix_OpenAudio(Frequency, AUDIO_F32SYS, 2, BlockFrames) != 0) {
        // Copied before the subsystem closes, since later SDL calls may replace the error text.
        const std::string reason = Mix_GetError();
        if (OwnsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("SDL_mixer: " + reason);
    }
    // The device may differ from the request; conversion and limiter must follow what was really
    // opened.
    Mix_QuerySpec(&DeviceFrequency_, &DeviceFormat_, &DeviceChannels_);
    // LimitMix reads the stream as floats, so it must not be hooked up for another format.
    if (DeviceFormat_ != AUDIO_F32SYS) {
        Log::Warning("audio: the mixer is not in float; the mix goes unlimited");
        return;
    }
    Headroom_ = Headroom;
    Limiter_ = std::make_unique<Limiter>(DeviceFrequency_, DeviceChannels_, 1.0f / Headroom);
    Mix_SetPostMix(&MixerAudioBackend::LimitMix, Limiter_.get());
}

void MixerAudioBackend::LimitMix(void* limiter, Uint8* stream, int bytes) {
    // On the mixer's thread; the limiter is touched nowhere else.
    auto& stage = *static_cast<Limiter*>(limiter);
    // 4096 bytes in stereo are 1024 floats, or 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / stage.Channels();
    stage.Process(reinterpret_cast<float*>(stream), frames);
}

MixerAudioBackend::~MixerAudioBackend() {
    // The mixer's thread holds a raw pointer to the limiter, so it is unhooked before the limiter
    // is destroyed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : Chunks_) Mix_FreeChunk(converted.chunk);
    Chunks_.clear();
    Mix_CloseAudio();
    if (OwnsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Reuses the lowest free slot or appends one. The slot index is also the mixer channel number, so
// the mixer is grown whenever it has fewer channels than Channels_.
int MixerAudioBackend::TakeChannel(Use use) {
    for (std::size_t i = 0; i < Channels_.size(); ++i) {
        if (Channels_[i].use != Use::Free) continue;
        Channels_[i] = Channel{use, false, 1.0f};
        return static_cast<int>(i);
    }
    Channels_.push_back(Channel{use, false, 1.0f});
    // Channels are always named explicitly, so the mixer never picks one of ours by itself.
    if (static_cast<int>(Channels_.size()) > Mix_AllocateChannels(-1))
        Mix_AllocateChannels(static_cast<int>(Channels_.size()));
    return static_cast<int>(Channels_.size() - 1);
}

// Turns away numbers out of range, freed slots and one-shot channels; the public voice methods
// rely on it before indexing.
bool MixerAudioBackend::IsVoice(Voice voice) const {
    return voice >= 0 && voice < static_cast<Voice>(Channels_.size()) && Channels_[voice].use == Use::Voice;
}

AudioBackend::Voice MixerAudioBackend::CreateVoice() {
    const int channel = TakeChannel(Use::Voice);
    // A reused mixer channel still carries the volume of its last user.
    ApplyVolume(channel);
    return channel;
}

void MixerAudioBackend::DestroyVoice(Voice voice) {
    if (!IsVoice(voice)) return;
    Mix_HaltChannel(voice);
    Channels_[voice] = Channel{};
}

void MixerAudioBackend::ApplyVolume(int channel) {
    // Source 0.5 and listener 0.5 give 0.25, which is 32 on the mixer's scale of 128.
    const float v = std::clamp(Channels_[channel].volume * ListenerVolume_, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

// Expects a clip with samples, which ChunkFor ensures. The returned chunk belongs to the caller,
// which keeps it in Chunks_.
Mix_Chunk* MixerAudioBackend::Convert(const AudioClip& clip) const {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()), clip.SampleRate(),
                          DeviceFormat_, static_cast<Uint8>(DeviceChannels_), DeviceFrequency_) < 0)
        throw std::runtime_error(std::string("SDL audio conversion: ") + SDL_GetError());
    const std::size_t bytes = clip.Samples().size() * sizeof(float);
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place and the data may grow up to len_mult times, so the buffer has that
    // room from the start.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<std::size_t>(cvt.len_mult)));
    if (!cvt.buf) throw std::bad_alloc();
    std::memcpy(cvt.buf, clip.Samples().data(), bytes);
    // Done before conversion, while the samples are still the clip's own floats.
    if (Headroom_ != 1.0f) {
        auto* samples = reinterpret_cast<float*>(cvt.buf);
        for (std::size_t i = 0; i < clip.Samples().size(); ++i) samples[i] *= Headroom_;
    }
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        throw std::runtime_error(std::string("SDL audio conversion: ") + SDL_GetError());
    }
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(cvt.buf);
        throw std::bad_alloc();
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees abuf and the chunk
    chunk->abuf = cvt.buf;
    // len_cvt holds the result's length only when a conversion ran.
    chunk->alen = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

void MixerAudioBackend::DropExpiredChunks() {
    for (auto it = Chunks_.begin(); it != Chunks_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);  // halts any channel still on it
            it = Chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->FrameCount() == 0) return nullptr;
    // A new clip can land at a dead clip's address. The expired test keeps it from getting the old
    // sound.
    if (auto it = Chunks_.find(clip.get()); it != Chunks_.end() && !it->second.clip.expired())
        return it->second.chunk;
    // A miss is rare (first play of a clip): a good moment to free what dead clips left behind.
    DropExpiredChunks();
    Mix_Chunk* chunk = Convert(*clip);
    // The clip is held weakly, so the cache does not keep it alive. Any dead entry at this address
    // was freed just above, so no chunk is lost by the assignment.
    Chunks_[clip.get()] = Converted{clip, chunk};
    return chunk;
}

void MixerAudioBackend::Play(Voice voice, const std::shared_ptr<const AudioClip>& clip, bool loop) {
    if (!IsVoice(voice)) return;
    // Halting comes first, so a null or empty clip leaves the voice silent instead of on its old
    // sound.
    Mix_HaltChannel(voice);
    Channels_[voice].paused = false;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("audio: cannot play a clip: ") + Mix_GetError());
        return;
    }
    // A freshly started channel runs, so under the global pause it is held at once; IsPlaying
    // still says true.
    if (GlobalPause_) Mix_Pause(voice);
}

void MixerAudioBackend::Stop(Voice voice) {
    if (!IsVoice(voice)) return;
    Mix_HaltChannel(voice);
    Channels_[voice].paused = false;
}

void MixerAudioBackend::Pause(Voice voice) {
    // A voice that has ended must not be marked paused.
    if (!IsVoice(voice) || !Mix_Playing(voice)) return;
    Channels_[voice].paused = true;
    Mix_Pause(voice);
}

void MixerAudioBackend::Resume(Voice voice) {
    if (!IsVoice(voice) || !Channels_[voice].paused) return;
    Channels_[voice].paused = false;
    // Under the global pause only the flag is cleared; SetGlobalPause(false) then sets the voice
    // going.
    if (!GlobalPause_) Mix_Resume(voice);
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
    if (!IsVoice(voice)) return;
    Channels_[voice].volume = volume;
    ApplyVolume(voice);
}

bool MixerAudioBackend::IsPlaying(Voice voice) const {
    // Mix_Playing counts a paused channel as playing. The flag takes out voices paused on their
    // own, while those held by the global pause still count.
    return IsVoice(voice) && Mix_Playing(voice) != 0 && !Channels_[voice].paused;
}

// Looks for an idle one-shot channel, then adds one while under the cap, and otherwise cuts off a
// busy one.
void MixerAudioBackend::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = -1;
    int oneShots = 0;
    for (std::size_t i = 0; i < Channels_.size(); ++i) {
        if (Channels_[i].use != Use::OneShot) continue;
        ++oneShots;
        if (channel < 0 && !Mix_Playing(static_cast<int>(i))) channel = static_cast<int>(i);
    }
    if (channel < 0 && oneShots < MaxOneShotChannels) channel = TakeChannel(Use::OneShot);
    if (channel < 0) {
        // All busy: cut the next one in turn.
        int seen = 0;
        // NextOneShot_ counts among one-shot channels, not all slots: with one-shots in slots 1, 3
        // and 4, a value of 1 picks slot 3. One-shot slots are never freed, so at the cap a match
        // exists.
        for (std::size_t i = 0; i < Channels_.size(); ++i)
            if (Channels_[i].use == Use::OneShot && seen++ == NextOneShot_) channel = static_cast<int>(i);
        NextOneShot_ = (NextOneShot_ + 1) % MaxOneShotChannels;
    }
    Channels_[channel].volume = volume;
    ApplyVolume(channel);
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        Log::Warning(std::string("audio: cannot play a clip: ") + Mix_GetError());
        return;
    }
    if (GlobalPause_) Mix_Pause(channel);
}

void MixerAudioBackend::SetListenerVolume(float volume) {
    ListenerVolume_ = volume;
    // Free slots are skipped, as they get their volume when next taken.
    for (std::size_t i = 0; i < Channels_.size(); ++i)
        if (Channels_[i].use != Use::Free) ApplyVolume(static_cast<int>(i));
}

void MixerAudioBackend::SetGlobalPause(bool paused) {
    if (paused == GlobalPause_) return;
    GlobalPause_ = paused;
    for (std::size_t i = 0; i < Channels_.size(); ++i) {
        const int channel = static_cast<int>(i);
        // Voices paused on their own are left alone, so lifting the global pause does not start
        // them.
        if (Channels_[i].use == Use::Free || Channels_[i].paused) continue;
        if (paused)
            Mix_Pause(channel);
        else
            Mix_Resume(channel);
    }
}

void MixerAudioBackend::Update(float) {
    // SDL_mixer runs on its own thread; the device keeps time itself.
}

}  // namespace ZEngine
