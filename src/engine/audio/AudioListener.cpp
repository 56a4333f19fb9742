/*
 * Keeps the volume and pause in statics and passes each change to the current backend.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace ZEngine {

void AudioListener::SetVolume(float volume) {
    // NaN is caught first because clamp would let it through.
    Volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Audio::Backend().SetListenerVolume(Volume_);
}

void AudioListener::SetPause(bool paused) {
    Paused_ = paused;
    Audio::Backend().SetGlobalPause(paused);
}

}  // namespace ZEngine
