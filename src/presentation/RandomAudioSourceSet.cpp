/*
 * Deals the next clip to the source and starts it.
 */
#include "presentation/RandomAudioSourceSet.h"

#include "engine/audio/AudioSource.h"

using namespace ZEngine;

void RandomAudioSourceSet::PlayNext() {
    Source->SetClip(Next());
    if (Source->Clip()) Source->Play();
}
