// SceneSounds: every sound of the game scene, synthesised in code once per process. Each
// sound event has several distinct clips, so the no-repeat picker always has a choice.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace SceneSounds {
using ClipPtr = std::shared_ptr<const ZEngine::AudioClip>;
using Clips = std::vector<ClipPtr>;

const Clips& Jump();
const Clips& Die();
const Clips& NewLevel();
const Clips& HighScore();
const Clips& Start();
const Clips& TacoTime();
ClipPtr Explosion();
ClipPtr Score();
// A cheerful loop for a normal run.
ClipPtr BackgroundMusic();
// The Taco Time track: the tune of the Jarabe Tapatío.
ClipPtr TacoTimeMusic();
}  // namespace SceneSounds
