/*
 * Builds small spawn pools in a quiet run and checks the life of their objects: made once and
 * parked, spawned in turn, returned and used again. A spawn comes from the pool's timer or from a
 * direct OnSpawn(); both take the object at CurrentTarget() and move the ring on. Most tests set
 * the factor to 0, which switches the timer off, so that only their own calls spawn. The rest
 * cover the timer: its first wait, its bounds, and what it keeps while switched off, paused or
 * before the run.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldTestSupport.h"

using namespace ZEngine;

using gametest::GameTestScene;
using worldtest::QuietTuning;

namespace {

// Tests name only the settings that differ, by designated initialisers, which must follow the
// order of the members here.
struct PoolSettings {
    int size = 3;
    float low = 1.0f;
    float high = 2.0f;
    float factor = 1.0f;
    Scene::Template prefab = {};  // none: a plain item, a kinematic scroller with the base SpawnObject
};

// Far from where the tests place objects in play, so a parked object can be told by its position
// alone.
constexpr Vec2 Parking{-80.0f, 40.0f};

SpawnPool& MakePool(Scene& scene, const PoolSettings& p) {
    RunView* run = scene.FindComponent<GameControl>();
    // Captures `run` by value, because the pool keeps a copy of this template after MakePool has
    // returned.
    auto plainItem = [run](SceneObject& o) {
        o.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
        o.AddComponent<ScrollingObject>().Run = run;
        o.AddComponent<SpawnObject>();
    };
    SceneObject& o = scene.Instantiate(
        [&p, run, plainItem](SceneObject& object) {
            // The settings are made inside the builder because the ring is made during
            // Instantiate: the first test finds its three objects without running a frame. Set
            // afterwards, the size and the template would come too late.
            auto& pool = object.AddComponent<SpawnPool>();
            pool.Run = run;
            pool.PoolSize = p.size;
            pool.SpawnTimeLow = p.low;
            pool.SpawnTimeHigh = p.high;
            pool.SpawnTimeFactor = p.factor;
            pool.Offscreen = Parking;
            pool.Prefab = p.prefab ? p.prefab : Scene::Template(plainItem);
        },
        "TestPool");
    return *o.GetComponent<SpawnPool>();
}

}  // namespace

TEST(SpawnPoolTest, MakesItsRingOnceParkedAndAtRest) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    const std::size_t before = s.GetScene().Objects().size();
    SpawnPool& pool = MakePool(s.GetScene(), {});
    ASSERT_EQ(pool.Spawns().size(), 3u);
    EXPECT_EQ(s.GetScene().Objects().size(), before + 4) << "the pool and its three objects";
    for (SpawnObject* spawn : pool.Spawns()) {
        EXPECT_TRUE(spawn->IsDestroyed());
        EXPECT_EQ(spawn->Object().Position(), Parking);
        ASSERT_NE(spawn->Scroller(), nullptr);
        EXPECT_TRUE(spawn->Scroller()->AtRest());
    }
}

TEST(SpawnPoolTest, SpawnsReuseTheRingInTurnAndDestroyAllStartsItOver) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    SpawnPool& pool = MakePool(s.GetScene(), {.factor = 0.0f});
    // A reference to the pool's own ring. Its order stays fixed while spawns move CurrentTarget()
    // along, so ring[0] is the same object throughout.
    const auto& ring = pool.Spawns();
    std::vector<SpawnObject*> order;
    for (int i = 0; i < 3; ++i) order.push_back(&pool.OnSpawn());
    for (SpawnObject* spawn : ring) {
        EXPECT_FALSE(spawn->IsDestroyed());
        EXPECT_FALSE(spawn->Scroller()->AtRest());
        EXPECT_EQ(spawn->Scroller()->Body->Velocity(), (Vec2{-10.0f, 0.0f}));
    }
    // Half a second at -10 is about 5 units; the check below asks for 4 to leave room for a frame
    // or so.
    s.RunFor(0.5);  // they scroll away from the parking point
    const Vec2 reached = ring[0]->Object().Position();
    ASSERT_LT(reached.x, Parking.x - 4.0f);
    // Object 0 is reused while still in play: it parks where it had got to from now on.
    for (int i = 0; i < 2; ++i) order.push_back(&pool.OnSpawn());
    EXPECT_EQ(order, (std::vector<SpawnObject*>{ring[0], ring[1], ring[2], ring[0], ring[1]}));
    // Five spawns in a ring of three: 5 % 3 = 2.
    EXPECT_EQ(pool.CurrentTarget(), 2);
    EXPECT_EQ(ring[0]->Offscreen(), reached);

    s.RunFor(0.5);
    // Each object goes back to its own parking place. Object 0 was spawned a second time while in
    // play, so its place is now `reached`; object 2 was spawned once and returns to Parking.
    pool.DestroyAll();
    EXPECT_EQ(pool.CurrentTarget(), 0);
    for (SpawnObject* spawn : ring) {
        EXPECT_TRUE(spawn->IsDestroyed());
        EXPECT_TRUE(spawn->Scroller()->AtRest());
        EXPECT_EQ(spawn->Scroller()->Body->Velocity(), (Vec2{0.0f, 0.0f}));
    }
    EXPECT_EQ(ring[0]->Object().Position(), reached);
    EXPECT_EQ(ring[2]->Object().Position(), Parking);
    // The ring was at 2 before DestroyAll, so getting object 0 shows that it really started over.
    EXPECT_EQ(&pool.OnSpawn(), ring[0]);
}

// Parked objects cost a physics step nothing: their bodies are out of the world until spawned.
TEST(SpawnPoolTest, ParkedObjectsAreOutOfThePhysicsWorldAndSpawnedOnesIn) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    SpawnPool& pool = MakePool(s.GetScene(), {.factor = 0.0f});
    // Asks Box2D itself: a body that is not enabled takes no part in the simulation.
    auto inWorld = [](const SpawnObject* spawn) { return spawn->Scroller()->Body->Body()->IsEnabled(); };
    for (const SpawnObject* spawn : pool.Spawns()) EXPECT_FALSE(inWorld(spawn));
    SpawnObject& spawned = pool.OnSpawn();
    EXPECT_TRUE(inWorld(&spawned));
    s.RunFor(0.5);
    EXPECT_LT(spawned.Object().Position().x, Parking.x - 4.0f) << "back in the world, it scrolls";
    EXPECT_FALSE(inWorld(pool.Spawns()[1]));
    pool.DestroyAll();
    for (const SpawnObject* spawn : pool.Spawns()) EXPECT_FALSE(inWorld(spawn));
}

namespace {

// A pooled item that counts its frames and, past x = -5, goes out of reach as walls do.
struct CountingItem : SpawnObject {
    int frames = 0;
    int firstFrames = 0;
    void OnFirstFrame() override {
        ++firstFrames;
        // The base class's own first-frame work must still run, so the override passes the call
        // on.
        SpawnObject::OnFirstFrame();
    }
    void OnFrame() override {
        ++frames;
        // Unlike Destroy(), this leaves the object moving: its frame hook stops, but it coasts on
        // and is not parked.
        if (Object().Position().x < -5.0f) CoastOutOfReach();
    }
};

}  // namespace

// A parked object's hooks cost a frame nothing: they stop at its first frame or when it is
// returned or out of reach, and run again from the frame it is spawned in.
TEST(SpawnPoolTest, ParkedAndOutOfReachObjectsRunNoFrameHooksUntilSpawned) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    RunView* run = s.GetScene().FindComponent<GameControl>();
    // Two objects, so that one can stay parked as a control while the other is in play.
    SpawnPool& pool = MakePool(s.GetScene(), {.size = 2, .factor = 0.0f, .prefab = [run](SceneObject& o) {
                                                  o.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
                                                  o.AddComponent<ScrollingObject>().Run = run;
                                                  o.AddComponent<CountingItem>();
                                              }});
    // The casts hold because the template above gives each object a CountingItem as its
    // SpawnObject.
    auto& first = static_cast<CountingItem&>(*pool.Spawns()[0]);
    auto& second = static_cast<CountingItem&>(*pool.Spawns()[1]);
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_EQ(first.firstFrames, 1) << "a parked object still has its first frame";
    EXPECT_EQ(first.frames, 0);
    EXPECT_EQ(second.frames, 0);

    pool.OnSpawn();
    // A spawned object starts at the parking point, x = -80, which is already past -5 and would
    // put it out of reach in its first frame. From 3, five frames at -10 bring it only to about
    // 2.2.
    first.Object().SetPosition({3.0f, 0.0f});
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_EQ(first.frames, 5) << "in play it runs every frame";
    EXPECT_EQ(second.frames, 0);

    first.Destroy();
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_EQ(first.frames, 5) << "returned to the pool, it stops";

    // The ring stands at 1 after the first spawn, so this call takes the second object and the
    // next one wraps round to the first.
    pool.OnSpawn();  // the second
    pool.OnSpawn();  // the first again
    // A tenth of a unit short of the line, which at -10 takes about a hundredth of a second.
    first.Object().SetPosition({-4.9f, 0.0f});
    EXPECT_TRUE(s.RunUntil([&] { return first.Object().Position().x < -5.0f; }, 2.0));
    // Read right after the frame that crossed the line, so a single further hook call would show
    // up as a difference.
    const int reached = first.frames;
    const Vec2 at = first.Object().Position();
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_EQ(first.frames, reached) << "out of reach, it stops from the frame that saw it";
    EXPECT_LT(first.Object().Position().x, at.x) << "and coasts on";
    EXPECT_EQ(first.firstFrames, 1);
    EXPECT_GT(second.frames, 0);
}

TEST(SpawnPoolTest, DestroyOnAParkedObjectNeitherMovesNorStartsIt) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    SpawnPool& pool = MakePool(s.GetScene(), {.factor = 0.0f});
    SpawnObject& never = *pool.Spawns()[0];
    // Away from the parking point, so a Destroy() that parked the object again would be seen.
    never.Object().SetPosition({1.0f, 2.0f});
    never.Destroy();
    EXPECT_EQ(never.Object().Position(), (Vec2{1.0f, 2.0f}));
    EXPECT_TRUE(never.Scroller()->AtRest());

    SpawnObject& spawned = pool.OnSpawn();
    spawned.Destroy();
    spawned.Object().SetPosition({3.0f, 4.0f});
    // Started by hand while it still counts as destroyed: a second Destroy() must return early and
    // neither stop it nor move it.
    spawned.Scroller()->SetAtRest(false);
    spawned.Destroy();
    EXPECT_EQ(spawned.Object().Position(), (Vec2{3.0f, 4.0f}));
    EXPECT_FALSE(spawned.Scroller()->AtRest());
}

TEST(SpawnPoolTest, SpawnHandlersRunInOrderWithTheInitialisedObjectAndThePool) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    SpawnPool& pool = MakePool(s.GetScene(), {.factor = 0.0f});
    std::vector<int> calls;
    SpawnObject* seen = nullptr;
    // While the handlers run the object is in play, but the ring still points at its slot, so
    // CurrentTarget() is the index of the object being spawned.
    pool.Spawn.Subscribe([&](SpawnEventArgs& args) {
        calls.push_back(1);
        seen = args.Spawn();
        EXPECT_EQ(args.Sender(), &pool);
        EXPECT_FALSE(args.Spawn()->IsDestroyed()) << "handlers see the object already in play";
        EXPECT_EQ(pool.CurrentTarget(), 0) << "the ring moves on after the handlers";
    });
    pool.Spawn.Subscribe([&](SpawnEventArgs&) { calls.push_back(2); });
    SpawnObject& spawned = pool.OnSpawn();
    EXPECT_EQ(seen, &spawned);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(SpawnPoolTest, TheFirstSpawnComesAfterOneDrawLessHalfAnother) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    // The same seed is set twice: once to learn the two draws, once for the pool to make them
    // itself. Nothing else may draw between the second Seed and the pool's creation, or the
    // numbers no longer match.
    Random::Seed(2024);
    const float r1 = Random::Range(2.0f, 6.0f);
    const float r2 = Random::Range(2.0f, 6.0f);
    Random::Seed(2024);
    SpawnPool& pool = MakePool(s.GetScene(), {.low = 2.0f, .high = 6.0f});
    // Draws of 5 and 4, for example, give a first wait of 5 - 4 / 2 = 3. With bounds of 2 and 6 it
    // lies between -1 and 5, so the first object tends to come sooner than the later ones.
    ASSERT_FLOAT_EQ(pool.NextSpawnTime(), r1 - r2 / 2.0f);
    EXPECT_EQ(pool.TimeSinceLastSpawn(), 0.0f);

    double played = 0.0;
    while (pool.Spawns()[0]->IsDestroyed() && played < 10.0) {
        s.Frame();
        played += Engine::HeadlessFrame;
    }
    // The timer is looked at once a frame, so the spawn falls on the first frame that reaches the
    // time and is at most one frame late.
    EXPECT_GE(played, r1 - r2 / 2.0f - 1e-4);
    EXPECT_LT(played, r1 - r2 / 2.0f + Engine::HeadlessFrame + 1e-4);
    EXPECT_EQ(pool.TimeSinceLastSpawn(), 0.0f) << "the timer restarted";
    // Waits after the first are one plain draw between the bounds, with nothing taken off.
    EXPECT_GE(pool.NextSpawnTime(), 2.0f);
    EXPECT_LE(pool.NextSpawnTime(), 6.0f);
}

TEST(SpawnPoolTest, AtMostOneSpawnAFrameAndTheExcessIsDropped) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    // Equal bounds make the wait a constant 0.001 s, so about 16 waits fit into one frame. One
    // spawn comes of them, and the timer restarts at 0 instead of carrying the rest over.
    SpawnPool& pool = MakePool(s.GetScene(), {.size = 4, .low = 0.001f, .high = 0.001f});
    s.Frames(10);
    EXPECT_EQ(pool.CurrentTarget(), 10 % 4) << "one spawn in each of ten frames";
    EXPECT_EQ(pool.TimeSinceLastSpawn(), 0.0f);
}

TEST(SpawnPoolTest, TheFactorScalesBothBounds) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    // The bounds become 5 * 0.04 = 0.2 and 10 * 0.04 = 0.4.
    SpawnPool& pool = MakePool(s.GetScene(), {.low = 5.0f, .high = 10.0f, .factor = 0.04f});
    float lowest = 1e9f;
    float highest = -1e9f;
    // Enough draws to come near both ends: the margin of 0.01 is a twentieth of the range, and 500
    // draws will practically never all miss it.
    for (int i = 0; i < 500; ++i) {
        pool.GenerateNextSpawnTime();
        lowest = std::min(lowest, pool.NextSpawnTime());
        highest = std::max(highest, pool.NextSpawnTime());
    }
    EXPECT_GE(lowest, 0.2f);
    EXPECT_LE(highest, 0.4f);
    EXPECT_LT(lowest, 0.21f);
    EXPECT_GT(highest, 0.39f);
}

TEST(SpawnPoolTest, FactorZeroSwitchesTheTimerOffButNotOnSpawn) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    SpawnPool& pool = MakePool(s.GetScene(), {.low = 0.1f, .high = 0.2f, .factor = 0.0f});
    EXPECT_EQ(pool.NextSpawnTime(), 0.0f);
    // Five times the upper bound, so a timer that still ran would have spawned by now.
    s.RunFor(1.0);
    EXPECT_EQ(pool.TimeSinceLastSpawn(), 0.0f);
    pool.GenerateNextSpawnTime();
    EXPECT_EQ(pool.NextSpawnTime(), 0.0f);
    for (SpawnObject* spawn : pool.Spawns()) EXPECT_TRUE(spawn->IsDestroyed()) << "nothing spawned by itself";

    EXPECT_EQ(&pool.OnSpawn(), pool.Spawns()[0]) << "game code can still spawn";

    // Switched on, it picks up its stored timer: both 0, so it spawns on the next frame.
    pool.SpawnTimeFactor = 1.0f;
    s.Frame();
    EXPECT_FALSE(pool.Spawns()[1]->IsDestroyed());
    // One spawn by hand and one by the timer.
    EXPECT_EQ(pool.CurrentTarget(), 2);
}

TEST(SpawnPoolTest, SwitchingOffKeepsTheTimerWhereItWas) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    SpawnPool& pool = MakePool(s.GetScene(), {.low = 30.0f, .high = 30.0f});
    // Replaces the shortened first wait, 30 - 30 / 2 = 15, with a full one of 30. Either is far
    // longer than the test plays, so nothing spawns and resets the timer.
    pool.GenerateNextSpawnTime();
    s.RunFor(0.5);
    const float accumulated = pool.TimeSinceLastSpawn();
    ASSERT_GT(accumulated, 0.4f);
    pool.SpawnTimeFactor = 0.0f;
    // With the factor at 0 this draws nothing and leaves the stored 30 alone; a result of 0 would
    // make the pool spawn as soon as it is switched on again.
    pool.GenerateNextSpawnTime();
    s.RunFor(0.5);
    EXPECT_EQ(pool.TimeSinceLastSpawn(), accumulated);
    EXPECT_EQ(pool.NextSpawnTime(), 30.0f);
    pool.SpawnTimeFactor = 1.0f;
    s.Frame();
    EXPECT_GT(pool.TimeSinceLastSpawn(), accumulated) << "continues from the stored time";
}

TEST(SpawnPoolTest, NoTimeAccumulatesBeforeTheRunOrWhilePaused) {
    GameTestScene s(QuietTuning());
    s.Frame();  // the start screen
    SpawnPool& pool = MakePool(s.GetScene(), {.low = 0.05f, .high = 0.05f});
    // Twenty times the wait, so time that counted on the start screen would have spawned
    // something.
    s.RunFor(1.0);
    EXPECT_EQ(pool.TimeSinceLastSpawn(), 0.0f);
    EXPECT_TRUE(pool.Spawns()[0]->IsDestroyed());

    s.Control().BeginGame();
    s.Dialogs().Clear();
    s.Control().SetIsPaused(true);
    s.RunFor(1.0);
    EXPECT_EQ(pool.TimeSinceLastSpawn(), 0.0f);
    EXPECT_TRUE(pool.Spawns()[0]->IsDestroyed());

    s.Control().SetIsPaused(false);
    // The first wait is 0.05 - 0.05 / 2 = 0.025 s, so 0.2 s of play is ample.
    s.RunFor(0.2);
    EXPECT_FALSE(pool.Spawns()[0]->IsDestroyed());
}

TEST(SpawnPoolTest, BadSettingsFailWithAClearError) {
    GameTestScene s(QuietTuning());
    s.StartRun();
    try {
        MakePool(s.GetScene(), {.prefab = [](SceneObject& o) { o.AddComponent<RigidBody>(); }});
        // Records the failure without leaving the test, so the checks on size below still run.
        ADD_FAILURE() << "a template without a SpawnObject was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no SpawnObject"), std::string::npos) << e.what();
    }
    // A negative size is refused when the pool is made. A size of 0 is allowed, and the error
    // comes only when someone asks the empty ring for an object.
    EXPECT_THROW(MakePool(s.GetScene(), {.size = -1}), std::runtime_error);
    SpawnPool& empty = MakePool(s.GetScene(), {.size = 0});
    EXPECT_THROW(empty.OnSpawn(), std::runtime_error);
    s.RunFor(0.5);  // its timer finds nothing to spawn and does not fail
}
