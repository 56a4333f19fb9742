// RunSounds: every sound of a run, as one record the scene fills: the two musics, the score and
// explosion sounds, and one random set per event (each set plays its clips through one source).
#pragma once

#include "presentation/RandomAudioSourceSet.h"

namespace ZEngine {
class AudioSource;
}

struct RunSounds {
    ZEngine::AudioSource* BackgroundMusic = nullptr;
    ZEngine::AudioSource* MexicanHatDance = nullptr;  // Taco Time music
    ZEngine::AudioSource* ScoreSound = nullptr;
    ZEngine::AudioSource* ExplosionSound = nullptr;
    RandomAudioSourceSet DieSounds;
    RandomAudioSourceSet HighScoreSounds;
    RandomAudioSourceSet JumpSounds;
    RandomAudioSourceSet NewLevelSounds;
    RandomAudioSourceSet StartSounds;
    RandomAudioSourceSet TacoTimeSounds;

    // The name of the first source the scene left out, or nullptr when all are there.
    const char* FirstMissing() const;
};
