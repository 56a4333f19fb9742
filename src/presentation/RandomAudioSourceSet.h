// RandomAudioSourceSet: a RandomSet of clips played through one audio source, so the same event
// sounds different each time without repeating a clip immediately. Clips are compared as the
// same clip object.
#pragma once

#include <memory>

#include "presentation/RandomSet.h"

namespace ZEngine {
class AudioClip;
class AudioSource;
}  // namespace ZEngine

class RandomAudioSourceSet : public RandomSet<std::shared_ptr<const ZEngine::AudioClip>> {
  public:
    // The one source the clips play through; set by the scene.
    ZEngine::AudioSource* Source = nullptr;

    // Puts the next clip on the source and plays it; an empty set clears the clip and plays nothing.
    void PlayNext();
};
