/*
 * Checks a run's sounds by listing each source beside its name and returning the name of the first
 * null one.
 */
#include "game/RunSounds.h"

const char* RunSounds::FirstMissing() const {
    const struct {
        const char* name;
        const void* source;
    } parts[] = {
        {"BackgroundMusic", BackgroundMusic}, {"MexicanHatDance", MexicanHatDance},
        {"ScoreSound", ScoreSound},           {"ExplosionSound", ExplosionSound},
        {"DieSounds", DieSounds.Source},      {"HighScoreSounds", HighScoreSounds.Source},
        {"JumpSounds", JumpSounds.Source},    {"NewLevelSounds", NewLevelSounds.Source},
        {"StartSounds", StartSounds.Source},  {"TacoTimeSounds", TacoTimeSounds.Source},
    };
    // Row order decides which gap is reported first; for a set only its source is checked, not its
    // clips.
    for (const auto& part : parts)
        if (!part.source) return part.name;
    return nullptr;
}
