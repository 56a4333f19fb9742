// Clears the state that outlives a scene (static fields, the listener, the table, time) before
// a test builds one: the game's and the screens' test scenes both start from here.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/GameControl.h"
#include "orvane/Dialogs.h"
#include "orvane/Extensions.h"
#include "persistence/Scores.h"
#include "world/RepeatingBackground.h"

namespace scenetest {

// Points the data directory at dataDir and seeds both random sources with seed.
inline void ResetSceneStatics(const std::string& dataDir, std::uint64_t seed) {
    GameControl::GameStarted = false;
    GameControl::Instance = nullptr;
    Orvane::Dialogs::Clear();
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPause(false);
    Time::Reset();
    Application::SetEditor(false);
    Application::ClearQuit();
    RepeatingBackground::GroundHorizontalLength = 0.0f;
    Settings::SetDataDirectoryOverride(dataDir);
    Scores::Clear();
    Random::Seed(seed);
    Orvane::Extensions::Seed(seed);
}

}  // namespace scenetest
