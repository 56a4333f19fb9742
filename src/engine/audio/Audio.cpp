#include "engine/audio/Audio.h"

#include <exception>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace ZEngine {

void Audio::Install(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    ++generation_;
    backend_->SetListenerVolume(AudioListener::Volume());
    backend_->SetGlobalPause(AudioListener::IsPaused());
}

void Audio::Init(bool headless) {
    Shutdown();
    if (!headless) {
        try {
            Install(std::make_unique<MixerAudioBackend>());
            silent_ = false;
            return;
        } catch (const std::exception& e) {
            Log::Warning(std::string("audio: no sound device, playing silently (") + e.what() + ")");
        }
    }
    Install(std::make_unique<NullAudioBackend>());
    silent_ = true;
}

void Audio::Update(float unscaledSeconds) {
    if (backend_) backend_->Update(unscaledSeconds);
}

void Audio::Shutdown() {
    if (!backend_) return;
    backend_.reset();
    ++generation_;
    silent_ = true;
}

AudioBackend& Audio::Backend() {
    if (!backend_) {
        Install(std::make_unique<NullAudioBackend>());
        silent_ = true;
    }
    return *backend_;
}

bool Audio::IsSilent() { return silent_; }

}  // namespace ZEngine
