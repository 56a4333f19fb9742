/*
 * Owns the single audio backend and replaces it as a whole. Installing or closing one raises
 * Generation_, which is how sources notice that their voices are void. Init tries the mixer first
 * and falls back to the null backend, and Backend() makes a null one if none is open.
 */
#include "engine/audio/Audio.h"

#include <exception>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace ZEngine {

void Audio::Install(std::unique_ptr<AudioBackend> backend) {
    Backend_ = std::move(backend);
    ++Generation_;
    // Volume and pause outlive a backend in AudioListener, so a new one has to be told both.
    Backend_->SetListenerVolume(AudioListener::Volume());
    Backend_->SetGlobalPause(AudioListener::IsPaused());
}

void Audio::Init(bool headless) {
    Shutdown();
    if (!headless) {
        try {
            // A failing constructor throws before Install runs, so no half-open backend is left
            // behind.
            Install(std::make_unique<MixerAudioBackend>());
            Silent_ = false;
            return;
        } catch (const std::exception& e) {
            Log::Warning(std::string("audio: no sound device, playing silently (") + e.what() + ")");
        }
    }
    Install(std::make_unique<NullAudioBackend>());
    Silent_ = true;
}

void Audio::Update(float unscaledSeconds) {
    if (Backend_) Backend_->Update(unscaledSeconds);
}

void Audio::Shutdown() {
    if (!Backend_) return;
    Backend_.reset();
    ++Generation_;
    Silent_ = true;
}

AudioBackend& Audio::Backend() {
    if (!Backend_) {
        Install(std::make_unique<NullAudioBackend>());
        Silent_ = true;
    }
    return *Backend_;
}

bool Audio::IsSilent() { return Silent_; }

}  // namespace ZEngine
