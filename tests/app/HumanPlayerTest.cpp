// The human-like player: it plays the game's own scene through the same input as a person,
// notices walls a reaction time after they come on screen, climbs tall walls with several taps
// no faster than its thumb, and plays the same taps again for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../game/RealGameScene.h"
#include "PressPlay.h"
#include "app/HumanPlayer.h"
#include "app/PlayerView.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

using namespace ZEngine;

namespace {

using RealScene = gametest::RealGameScene;
constexpr double Frame = 1.0 / 60.0;

std::string DataDir() { return gametest::ProcessDataDir("zandoro-human-player-"); }

// A player without noise or lapses: every tap lands when it is meant to.
PlayerModel Steady(double reaction = 0.3, double fastest = 0.15) {
    return {"steady", reaction, 0.0, fastest, 0.0, 0.0};
}

struct Jump {
    double wallOnScreenAt = -1.0;  // game time the wall's left edge came inside the picture
    std::vector<double> taps;      // game times of the player's taps
    bool cleared = false;
    bool died = false;
};

// One wall at centre height wallY, in a run where nothing else spawns, played by the model
// until the wall has passed (or the character has died).
Jump PlayOneWall(const PlayerModel& model, float wallY, std::uint64_t seed = 1) {
    RealScene scene(DataDir());
    scene.Frames(1);
    GameControl& c = scene.Control();
    gametest::PressPlay(scene);
    c.Def.TacoPercentChance = 0;  // no bonus taco: the wall is to be jumped, not blown up
    for (SpawnPool* pool :
         {c.Pools.Find(PoolSlot::Lettuces), c.Pools.Find(PoolSlot::Tomatoes), c.Pools.Find(PoolSlot::Peppers),
          c.Pools.Find(PoolSlot::HotSauces), c.Pools.Find(PoolSlot::Cheeses), c.Pools.Find(PoolSlot::Tacos),
          c.Pools.Find(PoolSlot::Walls)})
        pool->SpawnTimeFactor = 0.0f;
    scene.RunFor(0.5);  // settled on the ground
    auto& wall = dynamic_cast<Wall&>(c.Pools.Find(PoolSlot::Walls)->OnSpawn());
    wall.Object().SetPosition({15.0f, wallY});

    HumanPlayer player(model, seed);
    Jump jump;
    const float characterLeft = PlayerView::SeenBounds(CharacterOf(c)->Object()).min.x;
    for (int frame = 0; frame < 60 * 5 && c.InGame(); ++frame) {
        const double now = Time::GameTime();
        if (jump.wallOnScreenAt < 0.0 &&
            PlayerView::SeenBounds(wall.Object()).min.x <= PlayerView::ViewRight())
            jump.wallOnScreenAt = now;
        if (player.Play(c, now)) {
            jump.taps.push_back(now);
            Input::InjectTap({Screen::Width() * 0.3f, Screen::Height() * 0.5f});
        }
        scene.Frames(1);
        if (PlayerView::SeenBounds(wall.Object()).max.x < characterLeft - 1.0f) break;
    }
    jump.cleared = wall.Scored;
    jump.died = CharacterOf(c)->IsDead();
    return jump;
}

}  // namespace

// Wall centres from the lowest to the tallest of level 1: tops 0.7 to 3.7 over the ground.
class SteadyPlayerClears : public ::testing::TestWithParam<float> {};

TEST_P(SteadyPlayerClears, EveryWallHeightOfLevelOne) {
    const Jump jump = PlayOneWall(Steady(), GetParam());
    EXPECT_TRUE(jump.cleared) << "taps: " << jump.taps.size();
    EXPECT_FALSE(jump.died);
}

INSTANTIATE_TEST_SUITE_P(Heights, SteadyPlayerClears, ::testing::Values(-4.0f, -3.0f, -2.0f, -1.5f, -1.0f));

TEST(HumanPlayer, TallerWallsTakeMoreTapsAndNoTwoComeCloserThanTheThumbAllows) {
    const PlayerModel model{"quick", 0.3, 0.05, 0.2, 0.0, 0.0};
    const Jump low = PlayOneWall(model, -4.0f);
    const Jump tall = PlayOneWall(model, -1.0f);
    EXPECT_EQ(low.taps.size(), 1u);
    EXPECT_GE(tall.taps.size(), 3u);
    for (std::size_t i = 1; i < tall.taps.size(); ++i)
        EXPECT_GE(tall.taps[i] - tall.taps[i - 1], model.fastestTapSeconds - Frame - 1e-6) << "tap " << i;
}

// A reaction (or a lapse on top of it) later than the moment the jump would start from holds
// the first tap back until the player has taken the wall in.
struct LateCase {
    const char* what;
    PlayerModel model;
    double noticeAfter;  // seconds after the wall comes on screen
};

class LatePlayer : public ::testing::TestWithParam<LateCase> {};

TEST_P(LatePlayer, TapsFirstWhenItHasTakenTheWallIn) {
    const LateCase& late = GetParam();
    const Jump jump = PlayOneWall(late.model, -4.0f);
    ASSERT_GE(jump.wallOnScreenAt, 0.0);
    ASSERT_FALSE(jump.taps.empty());
    const double firstTap = jump.taps.front() - jump.wallOnScreenAt;
    EXPECT_GE(firstTap, late.noticeAfter - 1e-6);
    EXPECT_LE(firstTap, late.noticeAfter + 2 * Frame);
}

INSTANTIATE_TEST_SUITE_P(Reactions, LatePlayer,
                         ::testing::Values(LateCase{"slow", {"slow", 1.1, 0.0, 0.2, 0.0, 0.0}, 1.1},
                                           LateCase{"lapse", {"lapse", 0.5, 0.0, 0.2, 1.0, 0.6}, 1.1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(HumanPlayer, TheSameSeedPlaysTheSameTapsAndAnotherSeedOthers) {
    const PlayerModel noisy{"noisy", 0.3, 0.08, 0.2, 0.0, 0.0};
    const Jump first = PlayOneWall(noisy, -1.0f, 7);
    const Jump again = PlayOneWall(noisy, -1.0f, 7);
    const Jump other = PlayOneWall(noisy, -1.0f, 8);
    ASSERT_FALSE(first.taps.empty());
    EXPECT_EQ(first.taps, again.taps);
    EXPECT_NE(first.taps, other.taps);
}
