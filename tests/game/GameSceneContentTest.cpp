// What the game's own scene must hold for the rules to work: the rules read names, tags, pool
// factors and collider offsets that only the scene sets, so a slip there breaks a rule silently.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RealGameScene.h"

using namespace ZEngine;

namespace {

using RealScene = gametest::RealGameScene;
std::string DataDir() { return gametest::ProcessDataDir("zandoro-scene-content-"); }

// Collects all polygon colliders of an object, since a wall carries more than one and their roles
// differ. Other components give null in the cast and are skipped.
std::vector<const PolygonCollider*> CollidersOf(const SceneObject& o) {
    std::vector<const PolygonCollider*> found;
    for (const auto& component : o.Components())
        if (auto* collider = dynamic_cast<const PolygonCollider*>(component.get())) found.push_back(collider);
    return found;
}

}  // namespace

// No frame runs and no Taco Time has begun, so these are the factors a run starts from. A non-zero
// one would let the pool spawn on its own timer, such as a bonus taco without a wall.
TEST(GameSceneContent, PoolsSpawnedOnDemandOrOnlyInTacoTimeHaveTheirTimersOff) {
    RealScene scene(DataDir());
    const GameControl& c = scene.Control();
    const std::vector<std::pair<const char*, const SpawnPool*>> offPools = {
        {"WallTacos", c.Pools.Find(PoolSlot::WallTacos)},
        {"ScoreTexts", c.Pools.Find(PoolSlot::ScoreTexts)},
        {"TacoTimeTacos", c.Pools.Find(PoolSlot::TacoTimeTacos)}};
    for (const auto& [name, pool] : offPools) EXPECT_EQ(pool->SpawnTimeFactor, 0.0f) << name;
}

TEST(GameSceneContent, TacosAndBonusTacosAreTaggedTacoAndNoIngredientOrTacoTimeTacoIs) {
    RealScene scene(DataDir());
    const GameControl& c = scene.Control();
    struct Case {
        const char* pool;
        const SpawnPool* spawns;
        bool taco;
    };
    const Case cases[] = {
        {"Lettuces", c.Pools.Find(PoolSlot::Lettuces), false},
        {"Tomatoes", c.Pools.Find(PoolSlot::Tomatoes), false},
        {"Peppers", c.Pools.Find(PoolSlot::Peppers), false},
        {"HotSauces", c.Pools.Find(PoolSlot::HotSauces), false},
        {"Cheeses", c.Pools.Find(PoolSlot::Cheeses), false},
        {"Tacos", c.Pools.Find(PoolSlot::Tacos), true},
        {"TacoTimeTacos", c.Pools.Find(PoolSlot::TacoTimeTacos), false},
        {"WallTacos", c.Pools.Find(PoolSlot::WallTacos), true},
    };
    for (const Case& k : cases) {
        // An empty pool would skip the inner loop and pass without checking a single object.
        ASSERT_FALSE(k.spawns->Spawns().empty()) << k.pool;
        for (const SpawnObject* item : k.spawns->Spawns())
            EXPECT_EQ(item->Object().Tag() == "Taco", k.taco) << k.pool << " " << item->Object().Name();
    }
}

// A taco of the Taco Time shower caught after Taco Time has ended only scores; a regular taco
// caught at the same moment starts the next Taco Time. Were the shower to start one too, a
// character standing still in the shower would stay a fireball for ever.
TEST(GameSceneContent, OnlyARegularTacoCaughtAfterTacoTimeStartsTheNextOne) {
    struct Case {
        PoolSlot pool;
        int points;
        bool startsTacoTime;
    };
    const Case cases[] = {
        {PoolSlot::TacoTimeTacos, 100, false},
        {PoolSlot::Tacos, 500, true},
    };
    for (const Case& k : cases) {
        RealScene scene(DataDir());
        scene.Frames(1);
        GameControl& c = scene.Control();
        c.BeginGame();
        c.SetInTacoTime(true);
        // Just past the limit, so Taco Time has ended on its own and the taco below is the only
        // thing that can start it again.
        scene.RunFor(c.Def.TacoTimeLimit + 0.1);
        ASSERT_FALSE(c.InTacoTime()) << RunPools::Name(k.pool);
        // The run must still be going, because a non-zero score is frozen outside it and the catch
        // would not show.
        ASSERT_TRUE(c.InGame()) << RunPools::Name(k.pool);

        // Compared as a difference, since points may already have come in during Taco Time.
        const int before = c.Score();
        // Spawned by hand, which works even though the timers of both pools are off at level 1.
        SpawnObject& taco = c.Pools[k.pool].OnSpawn();
        taco.Object().SetPosition(CharacterOf(c)->Object().Position());
        // The catch goes through the physics, so the contact needs a few frames to be found and
        // handled.
        scene.Frames(3);
        EXPECT_EQ(c.Score(), before + k.points) << RunPools::Name(k.pool) << ": the taco was not caught";
        EXPECT_EQ(c.InTacoTime(), k.startsTacoTime) << RunPools::Name(k.pool);
    }
}

TEST(GameSceneContent, TheGroundIsThePlatformAndTwoEqualTilesEdgeToEdge) {
    RealScene scene(DataDir());
    scene.Frames(1);  // the tiles publish their width on their first frame
    const Scene& s = scene.engine->GetScene();
    const SceneObject* platform = s.Find("Platform");
    ASSERT_NE(platform, nullptr);
    ASSERT_FALSE(CollidersOf(*platform).empty());
    EXPECT_FALSE(CollidersOf(*platform).front()->IsTrigger()) << "the character stands on it";

    std::vector<const SceneObject*> tiles;
    // Found by their component and not by name, so a third tile under any name would fail the
    // count below.
    for (const auto& o : s.Objects())
        if (o->GetComponent<RepeatingBackground>()) tiles.push_back(o.get());
    ASSERT_EQ(tiles.size(), 2u);
    const float width = scene.Control().GroundWidth();
    EXPECT_GT(width, 0.0f);
    for (const SceneObject* tile : tiles) {
        // Must match exactly, because the published width stands for both tiles.
        EXPECT_EQ(tile->GetComponent<SpriteRenderer>()->GetSprite()->WorldSize().x, width) << tile->Name();
        EXPECT_NE(tile->GetComponent<ScrollingObject>(), nullptr) << tile->Name() << " scrolls by itself";
    }
    EXPECT_EQ(tiles[0]->Position().y, tiles[1]->Position().y);
    // One width apart, measured without regard to which tile comes first: less would overlap, more
    // would leave a gap.
    EXPECT_EQ(std::fabs(tiles[1]->Position().x - tiles[0]->Position().x), width);
}

TEST(GameSceneContent, EveryWallHasASolidBodyAndATrailingTrigger) {
    RealScene scene(DataDir());
    for (const SpawnObject* wall : scene.Control().Pools.Find(PoolSlot::Walls)->Spawns()) {
        bool solid = false;
        bool trailing = false;
        for (const PolygonCollider* collider : CollidersOf(wall->Object())) {
            if (!collider->IsTrigger()) solid = true;
            // The world scrolls to the left, so a trigger with a positive x offset reaches the
            // character after the wall's middle. The sign of the offset is what makes it trailing.
            if (collider->IsTrigger() && collider->Offset().x > 0.0f) trailing = true;
        }
        EXPECT_TRUE(solid) << wall->Object().Name();
        EXPECT_TRUE(trailing) << wall->Object().Name() << ": nothing would score it outside Taco Time";
        EXPECT_NE(wall->Object().GetComponent<Wall>(), nullptr);
        EXPECT_NE(wall->Scroller(), nullptr);
    }
}

TEST(GameSceneContent, ABlownUpWallsExplosionEndsAndHidesItself) {
    RealScene scene(DataDir());
    scene.Frames(1);
    GameControl& c = scene.Control();
    // The wall is spawned directly, without starting a run; the explosion has to work from the
    // scene's own setup alone.
    auto& wall = dynamic_cast<Wall&>(c.Pools.Find(PoolSlot::Walls)->OnSpawn());
    wall.BlowUp();
    SceneObject& effect = c.Explosion->Object();
    ASSERT_TRUE(effect.ActiveSelf());
    // The state's name matters, because the end of this state is what hides the effect.
    EXPECT_EQ(c.Explosion->CurrentState(), "Explosion");
    scene.RunFor(3.0);
    EXPECT_FALSE(effect.ActiveSelf()) << "the end of the \"Explosion\" state calls OnEnd";
    // Back at rest, the hidden effect no longer scrolls with the world.
    EXPECT_TRUE(effect.GetComponent<Explosion>()->ScrollingObject->AtRest());
}
