// The game's music is long to make: idle time makes a track voice by voice and mixes it last,
// never the whole track in one piece, and what it makes is the whole track.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/audio/AudioClip.h"
#include "gamescene/SceneSounds.h"

using namespace ZEngine;

namespace {

// Idle time's pieces until `clip` is made.
int PiecesUntilMade(const SceneSounds::ClipPtr& clip) {
    int pieces = 0;
    while (!clip->IsMade() && pieces < 100 && AudioClip::MakeWaiting(std::chrono::microseconds{0}) > 0)
        ++pieces;
    return pieces;
}

}  // namespace

TEST(SceneSounds, IdleTimeMakesEachTrackInSeveralPieces) {
    while (AudioClip::MakeWaiting(std::chrono::microseconds{0}) > 0) {
    }
    for (const auto& track : {SceneSounds::BackgroundMusic(), SceneSounds::TacoTimeMusic()}) {
        ASSERT_FALSE(track->IsMade());
        EXPECT_GT(PiecesUntilMade(track), 2);
        EXPECT_TRUE(track->IsMade());
    }
    // A normal run's loop is 32 beats at 150 a minute; the Taco Time track 48 eighths at 330.
    EXPECT_NEAR(SceneSounds::BackgroundMusic()->Length(), 32 * 60.0 / 150.0, 1e-3);
    EXPECT_NEAR(SceneSounds::TacoTimeMusic()->Length(), 48 * 60.0 / 330.0, 1e-3);
}
