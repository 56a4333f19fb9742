#include "gamescene/SoundBoard.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "game/RunSounds.h"
#include "gamescene/SceneSounds.h"

using namespace ZEngine;

namespace SoundBoard {
namespace {
AudioSource& Source(Scene& scene, SceneObject& parent, const char* name,
                    const std::shared_ptr<const AudioClip>& clip = nullptr, bool loop = false,
                    float volume = 1.0f) {
    auto& source = scene.CreateObject(name, &parent).AddComponent<AudioSource>();
    if (clip) source.SetClip(clip);
    source.SetLoop(loop);
    source.SetVolume(volume);
    return source;
}

void FillSet(Scene& scene, SceneObject& parent, const char* name, RandomAudioSourceSet& set,
             const SceneSounds::Clips& clips) {
    set.Source = &Source(scene, parent, name);
    set.Items = clips;
}
}  // namespace

void Build(Scene& scene, RunSounds& run) {
    auto& sounds = scene.CreateObject("Sounds");
    run.BackgroundMusic =
        &Source(scene, sounds, "BackgroundMusic", SceneSounds::BackgroundMusic(), true, 0.6f);
    run.MexicanHatDance = &Source(scene, sounds, "MexicanHatDance", SceneSounds::TacoTimeMusic(), true, 0.7f);
    run.ScoreSound = &Source(scene, sounds, "ScoreSound", SceneSounds::Score(), false, 0.6f);
    run.ExplosionSound = &Source(scene, sounds, "ExplosionSound", SceneSounds::Explosion());
    FillSet(scene, sounds, "JumpSounds", run.JumpSounds, SceneSounds::Jump());
    FillSet(scene, sounds, "DieSounds", run.DieSounds, SceneSounds::Die());
    FillSet(scene, sounds, "NewLevelSounds", run.NewLevelSounds, SceneSounds::NewLevel());
    FillSet(scene, sounds, "HighScoreSounds", run.HighScoreSounds, SceneSounds::HighScore());
    FillSet(scene, sounds, "StartSounds", run.StartSounds, SceneSounds::Start());
    FillSet(scene, sounds, "TacoTimeSounds", run.TacoTimeSounds, SceneSounds::TacoTime());
}
}  // namespace SoundBoard
