// RandomAudioSourceSet: a RandomSet of clips played through one audio source, so the same event
// sounds different each time without repeating a clip immediately. Clips are compared as the
// same clip object.
#pragma once

#include <memory>

#include "presentation/RandomSet.h"

class AudioClip;
class AudioSource;

class RandomAudioSourceSet : public RandomSet<std::shared_ptr<const AudioClip>> {
  public:
    // The one source the clips play through; set by the scene.
    AudioSource* Source = nullptr;

    // Puts the next clip on the source and plays it; an empty set clears the clip and plays nothing.
    void PlayNext();
};
