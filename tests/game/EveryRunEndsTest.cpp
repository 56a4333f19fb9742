// A player who stops playing loses: in the game's own scene nothing keeps a standing character
// alive for ever, and nothing can carry it out of sight without ending the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "RealGameScene.h"
#include "engine/render/Camera.h"

using namespace ZEngine;

namespace {

using RealScene = gametest::RealGameScene;
std::string DataDir() { return gametest::ProcessDataDir("zandoro-every-run-ends-"); }

// A run with nothing spawning by itself: the test places the one wall it needs.
GameControl& QuietRun(RealScene& scene) {
    scene.Frames(1);
    GameControl& c = scene.Control();
    c.BeginGame();
    c.Def.NoObjects = true;
    c.Def.NoWalls = true;
    for (SpawnPool* pool :
         {c.Pools.Find(PoolSlot::Lettuces), c.Pools.Find(PoolSlot::Tomatoes), c.Pools.Find(PoolSlot::Peppers),
          c.Pools.Find(PoolSlot::HotSauces), c.Pools.Find(PoolSlot::Cheeses), c.Pools.Find(PoolSlot::Tacos),
          c.Pools.Find(PoolSlot::TacoTimeTacos), c.Pools.Find(PoolSlot::Walls)})
        pool->SpawnTimeFactor = 0.0f;
    scene.RunFor(0.5);  // settled on the ground
    return c;
}

}  // namespace

TEST(EveryRunEnds, ThePlayAreaIsWhatTheCameraShows) {
    RealScene scene(DataDir());
    scene.Frames(1);
    const Character& c = *CharacterOf(scene.Control());
    ASSERT_NE(Camera::Main(), nullptr);
    const Rect view = Camera::Main()->WorldView();
    EXPECT_NEAR(c.PlayAreaLeft, view.min.x, 1e-3f);
    EXPECT_NEAR(c.PlayAreaRight, view.max.x, 1e-3f);
    EXPECT_FALSE(c.OutsidePlayArea()) << "where it stands";
}

// Taco Time begins while the character already touches a wall's front trigger (the trigger's
// contact began just before, so it never blows the wall up). The fireball then meets the solid
// part: that wall blows up. Left standing, it would push the character off the screen.
TEST(EveryRunEnds, AWallReachedAsTacoTimeBeginsIsBlownUpAndPushesNobody) {
    RealScene scene(DataDir());
    GameControl& c = QuietRun(scene);
    SceneObject& me = CharacterOf(c)->Object();
    const float startX = me.Position().x;

    // The front trigger reaches 0.45 ahead of the solid: placed so that only it overlaps.
    auto& wall = dynamic_cast<Wall&>(c.Pools.Find(PoolSlot::Walls)->OnSpawn());
    wall.Object().SetPosition({startX + 1.25f, -1.0f});
    const float wallX = wall.Object().Position().x;
    while (wall.Object().Position().x == wallX) scene.Frames(1);  // one step: the trigger is met
    ASSERT_FALSE(wall.Scored) << "outside Taco Time a front trigger scores nothing";
    ASSERT_FALSE(CharacterOf(c)->IsDead());

    c.SetInTacoTime(true);
    scene.RunFor(1.0);
    EXPECT_TRUE(c.InGame());
    EXPECT_TRUE(wall.IsDestroyed()) << "blown up";
    EXPECT_TRUE(wall.Scored);
    EXPECT_NEAR(me.Position().x, startX, 0.3f) << "pushed along by the wall";
}

// At a high level a wall moves further in one step than its front trigger reaches ahead of its
// solid part, so the fireball meets both at once and is pushed aside before the wall blows up.
// The character goes back to its place each time instead of creeping off the screen.
TEST(EveryRunEnds, AFireballPushedAsideByFastWallsKeepsItsPlace) {
    RealScene scene(DataDir());
    GameControl& c = QuietRun(scene);
    SceneObject& me = CharacterOf(c)->Object();
    const float startX = me.Position().x;
    c.SetLevel(30);
    c.Def.NoWalls = false;
    c.Pools.Find(PoolSlot::Walls)->SpawnTimeFactor = 1.0f;
    c.SetInTacoTime(true);

    float furthest = 0.0f;
    while (c.InTacoTime() && c.InGame()) {
        scene.Frames(1);
        furthest = std::max(furthest, std::fabs(me.Position().x - startX));
    }
    int blownUp = 0;
    for (const SpawnObject* wall : c.Pools.Find(PoolSlot::Walls)->Spawns())
        if (static_cast<const Wall*>(wall)->Scored) ++blownUp;
    ASSERT_TRUE(c.InGame());
    EXPECT_GE(blownUp, 3) << "Taco Time's walls came and were blown up";
    EXPECT_GT(furthest, 0.0f) << "no wall pushed: the case is not shown";
    scene.Frames(2);
    EXPECT_EQ(me.Position().x, startX);
}
