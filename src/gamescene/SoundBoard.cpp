/*
 * Creates the audio sources under one "Sounds" object and stores pointers to them in GameControl;
 * it starts no playback itself. Sounds with a single clip get it at once, while a random set gets
 * a source without a clip and a list of clips to choose from.
 */
#include "gamescene/SoundBoard.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/GameControl.h"
#include "gamescene/SceneSounds.h"

using namespace ZEngine;

namespace SoundBoard {
namespace {
AudioSource& Source(Scene& scene, SceneObject& parent, const char* name,
                    const std::shared_ptr<const AudioClip>& clip = nullptr, bool loop = false, float volume = 1.0f) {
    auto& source = scene.CreateObject(name, &parent).AddComponent<AudioSource>();
    // Without a clip the source stays empty, which is what the random sets need.
    if (clip) source.SetClip(clip);
    source.SetLoop(loop);
    source.SetVolume(volume);
    return source;
}

void FillSet(Scene& scene, SceneObject& parent, const char* name, RandomAudioSourceSet& set,
             const SceneSounds::Clips& clips) {
    // The set belongs to GameControl and is filled in place, so its source and its clips arrive
    // together.
    set.Source = &Source(scene, parent, name);
    set.Items = clips;
}
}  // namespace

void Build(Scene& scene, GameControl& control) {
    auto& sounds = scene.CreateObject("Sounds");
    control.BackgroundMusic = &Source(scene, sounds, "BackgroundMusic", SceneSounds::BackgroundMusic(), true, 0.6f);
    control.MexicanHatDance = &Source(scene, sounds, "MexicanHatDance", SceneSounds::TacoTimeMusic(), true, 0.7f);
    control.ScoreSound = &Source(scene, sounds, "ScoreSound", SceneSounds::Score(), false, 0.6f);
    // Left at the defaults: played once, at full volume.
    control.ExplosionSound = &Source(scene, sounds, "ExplosionSound", SceneSounds::Explosion());
    FillSet(scene, sounds, "JumpSounds", control.JumpSounds, SceneSounds::Jump());
    FillSet(scene, sounds, "DieSounds", control.DieSounds, SceneSounds::Die());
    FillSet(scene, sounds, "NewLevelSounds", control.NewLevelSounds, SceneSounds::NewLevel());
    FillSet(scene, sounds, "HighScoreSounds", control.HighScoreSounds, SceneSounds::HighScore());
    FillSet(scene, sounds, "StartSounds", control.StartSounds, SceneSounds::Start());
    FillSet(scene, sounds, "TacoTimeSounds", control.TacoTimeSounds, SceneSounds::TacoTime());
}
}  // namespace SoundBoard
