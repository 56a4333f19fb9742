// The figures of a run as the recorder keeps them: items caught, Taco Times, and each wall met
// with its height over the ground and how it went, from the outside of the game's own scene.
#include <gtest/gtest.h>

#include <string>

#include "../game/RealGameScene.h"
#include "PressPlay.h"
#include "app/HumanPlayer.h"
#include "app/PlayerView.h"
#include "app/RunRecorder.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

using namespace ZEngine;

namespace {

// The game's own scene in a run where nothing spawns by itself; the test brings every wall and
// item, and the recorder watches each frame as the runner has it do.
struct RecordedRun {
    gametest::RealGameScene scene{gametest::ProcessDataDir("zandoro-run-recorder-")};
    RunRecorder recorder;
    GameControl* c = nullptr;

    RecordedRun() {
        scene.Frames(1);
        c = &scene.Control();
        gametest::PressPlay(scene);
        c->Def.TacoPercentChance = 0;
        for (SpawnPool* pool : {c->Pools.Find(PoolSlot::Lettuces), c->Pools.Find(PoolSlot::Tomatoes),
                                c->Pools.Find(PoolSlot::Peppers), c->Pools.Find(PoolSlot::HotSauces),
                                c->Pools.Find(PoolSlot::Cheeses), c->Pools.Find(PoolSlot::Tacos),
                                c->Pools.Find(PoolSlot::Walls)})
            pool->SpawnTimeFactor = 0.0f;
        Run(0.5, nullptr);
    }
    // Frames for about that many seconds, or until the run ends; the player (if any) taps.
    void Run(double seconds, HumanPlayer* player) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && c->InGame(); ++i) Frame(player);
    }
    void Frame(HumanPlayer* player) {
        recorder.Observe(scene.engine->GetScene(), Time::GameTime());
        if (player && c->InGame() && player->Play(*c, Time::GameTime()))
            Input::InjectTap({Screen::Width() * 0.3f, Screen::Height() * 0.5f});
        scene.Frames(1);
    }
    Wall& WallAt(float y) {
        auto& wall = dynamic_cast<Wall&>(c->Pools.Find(PoolSlot::Walls)->OnSpawn());
        wall.Object().SetPosition({15.0f, y});
        return wall;
    }
};

}  // namespace

TEST(RunRecorder, TellsTheStoryOfARunFromTheFirstItemToTheWallThatEndsIt) {
    RecordedRun run;
    const double startedAt = Time::GameTime() - 0.5;

    // An item that reaches the character is caught; one that falls out of sight is not.
    Target& caught = dynamic_cast<Target&>(run.c->Pools.Find(PoolSlot::Lettuces)->OnSpawn());
    caught.Object().SetPosition(CharacterOf(*run.c)->Object().Position());
    Target& missed = dynamic_cast<Target&>(run.c->Pools.Find(PoolSlot::Tomatoes)->OnSpawn());
    missed.Object().SetPosition({8.0f, -5.9f});
    run.Run(1.0, nullptr);
    ASSERT_TRUE(caught.IsDestroyed() && missed.IsDestroyed());

    HumanPlayer player({"steady", 0.3, 0.0, 0.15, 0.0, 0.0}, 1);
    run.WallAt(-4.0f);  // top 0.7 over the ground
    run.Run(3.0, &player);

    run.c->SetInTacoTime(true);
    run.c->Pools.Find(PoolSlot::TacoTimeTacos)->SpawnTimeFactor =
        0.0f;           // no shower: the one item stays the only catch
    run.WallAt(-3.0f);  // top 1.7: the fireball blows it up
    run.Run(run.c->Def.TacoTimeLimit + 0.5, nullptr);
    ASSERT_FALSE(run.c->InTacoTime());

    run.WallAt(-2.0f);  // top 2.7, and nobody taps
    run.Run(5.0, nullptr);
    ASSERT_FALSE(run.c->InGame());
    const double endedAt = Time::GameTime();
    run.Frame(nullptr);

    ASSERT_EQ(run.recorder.Finished().size(), 1u);
    const RunRecorder::Run& r = run.recorder.Finished().front();
    EXPECT_EQ(r.itemsCaught, 1);
    EXPECT_EQ(r.tacoTimes, 1);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.score, run.c->Score());
    EXPECT_NEAR(r.seconds, endedAt - startedAt, 0.05);
    ASSERT_EQ(r.walls.size(), 3u);
    const RunRecorder::Outcome outcomes[] = {RunRecorder::Outcome::Jumped, RunRecorder::Outcome::BlownUp,
                                             RunRecorder::Outcome::Fatal};
    const float heights[] = {0.7f, 1.7f, 2.7f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.walls[i].outcome, outcomes[i]) << "wall " << i;
        EXPECT_NEAR(r.walls[i].height, heights[i], 0.01f) << "wall " << i;
        EXPECT_EQ(r.walls[i].level, 1);
    }
    EXPECT_NE(RunRecorder::Describe(r).find(" items=1 taco-times=1 walls=1:0.70:j,1:1.70:b,1:2.70:f"),
              std::string::npos)
        << RunRecorder::Describe(r);
}

TEST(RunRecorder, ARunStillGoingIsNotFinished) {
    RecordedRun run;
    run.WallAt(-4.0f);
    HumanPlayer player({"steady", 0.3, 0.0, 0.15, 0.0, 0.0}, 1);
    run.Run(3.0, &player);
    ASSERT_TRUE(run.c->InGame());
    EXPECT_TRUE(run.recorder.Finished().empty());
}

TEST(RunRecorder, CountsThePointsOfTheStepOfTheDeath) {
    RecordedRun run;
    run.c->SetScore(1250);
    run.Frame(nullptr);
    // In one step: points caught, then the wall that ends the run.
    run.c->SetScore(1450);
    CharacterOf(*run.c)->OnSolidContact(*run.WallAt(0.0f).Object().GetComponent<PolygonCollider>());
    ASSERT_FALSE(run.c->InGame());
    run.Frame(nullptr);
    ASSERT_EQ(run.recorder.Finished().size(), 1u);
    EXPECT_EQ(run.recorder.Finished().back().score, 1450);
}
