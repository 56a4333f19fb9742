/*
 * Runs a small test scene through Taco Time and wall spawning and checks the pools, sounds, texts
 * and character that react. Each test builds its own scene from a Tuning, starts a run, switches
 * state through SetInTacoTime or SetLevel and then advances the clock. Taco Time ends by itself
 * after 15 seconds of game time, so the waits are placed just before or just after that limit.
 * Several tests set NoWalls so that no wall can interfere while they wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameTestScene.h"

using namespace ZEngine;

using gametest::GameTestScene;
using gametest::Tuning;

namespace {

// Item pools whose factor goes to 0 in Taco Time and back to 1 afterwards, or stays 0 under
// NoObjects. The regular Tacos pool is kept apart because its factor also depends on the level.
const char* const Ingredients[] = {"Lettuces", "Tomatoes", "Peppers", "HotSauces", "Cheeses"};

// Walls at an odd interval (so restoring it is visible) and items that come rarely.
Tuning TacoTuning(std::function<void(GameControl&)> control = {}) {
    Tuning t = gametest::WithControl(std::move(control));
    // The last three values are the low bound, the high bound and the factor. Neither bound is
    // near 3.75, so a leftover Taco Time interval cannot pass for a restored one.
    t.walls = {4, 2.3f, 3.1f, 1.0f};
    return t;
}

// Game time at which each wall of the pool spawned.
struct SpawnClock {
    std::vector<double> times;
    // The handler keeps this, so the clock must stay at one address and outlive the last spawn of
    // the pool.
    SpawnClock(SpawnPool& pool) {
        pool.Spawn.Subscribe([this](SpawnEventArgs&) { times.push_back(Time::GameTime()); });
    }
};

}  // namespace

// No frame runs between SetInTacoTime and the checks, so the setter itself has to do all of this.
TEST(TacoTime, EnteringSwitchesThePoolsAndClearsTheBonusTacos) {
    GameTestScene game(TacoTuning([](GameControl& c) { c.Def.AlwaysWallTacos = true; }));
    game.StartRun();
    GameControl& c = game.Control();
    SpawnPool& walls = game.Pool("Walls");
    SpawnPool& wallTacos = game.Pool("WallTacos");
    // The longest wall interval is 3.1 s, so 5 s leaves room for the first wall.
    ASSERT_TRUE(game.RunUntil([&] { return walls.CurrentTarget() == 1; }, 5.0));
    // A destroyed spawn is parked in its pool and not freed, so this reference can still be read
    // after the switch.
    SpawnObject& taco = *wallTacos.Spawns()[0];
    ASSERT_FALSE(taco.IsDestroyed()) << "the first wall brought its bonus taco";

    c.SetInTacoTime(true);
    EXPECT_TRUE(taco.IsDestroyed());
    EXPECT_EQ(taco.Object().Position(), wallTacos.Offscreen) << "back at its pool's parking point";
    EXPECT_EQ(wallTacos.CurrentTarget(), 0);
    for (const char* pool : Ingredients) EXPECT_EQ(game.Pool(pool).SpawnTimeFactor, 0.0f) << pool;
    EXPECT_EQ(game.Pool("Tacos").SpawnTimeFactor, 0.0f);
    // A factor of 0 keeps a pool's timer off; this non-zero one starts the Taco Time shower.
    EXPECT_FLOAT_EQ(game.Pool("TacoTimeTacos").SpawnTimeFactor, 0.04f);
    // With both bounds at 3.75 the draw between them has one possible result, and the timer at 0
    // puts the next wall a full interval away.
    EXPECT_EQ(walls.SpawnTimeLow, 3.75f);
    EXPECT_EQ(walls.SpawnTimeHigh, 3.75f);
    EXPECT_EQ(walls.NextSpawnTime(), 3.75f);
    EXPECT_EQ(walls.TimeSinceLastSpawn(), 0.0f);
    EXPECT_TRUE(c.Sounds.TacoTimeSounds.Source->IsPlaying());
    EXPECT_TRUE(c.Display->InTacoTimeText->IsRepeating("BlinkUpdate"));
    EXPECT_TRUE(game.GetCharacter().InTacoTime());
}

TEST(TacoTime, WallsComeEveryThreeAndThreeQuarterSecondsWithoutTacoOrMarker) {
    GameTestScene game(TacoTuning([](GameControl& c) { c.Def.AlwaysWallTacos = true; }));
    game.StartRun();
    GameControl& c = game.Control();
    SpawnPool& walls = game.Pool("Walls");
    ASSERT_TRUE(game.RunUntil([&] { return walls.CurrentTarget() == 1; }, 5.0));
    SceneObject& tell = game.Find("Tell");
    c.SetInTacoTime(true);
    // Read in the same frame in which the switch set the wall timer to 0, so the first interval
    // can be measured like the later ones.
    const double start = Time::GameTime();
    const int tacosBefore = game.Pool("WallTacos").CurrentTarget();
    // Hidden by hand, so it can be active at the end only if a Taco Time wall showed it.
    tell.SetActive(false);
    SpawnClock clock(walls);
    // Walls are due near 3.75, 7.5 and 11.25 s; a fourth would need 15 s, which is also when Taco
    // Time ends.
    game.RunFor(14.9);
    ASSERT_TRUE(c.InTacoTime());
    ASSERT_EQ(clock.times.size(), 3u);
    // Each interval is 3.75 s, ended by the first frame that reaches it (the excess is dropped).
    double previous = start;
    for (std::size_t i = 0; i < clock.times.size(); ++i) {
        const double interval = clock.times[i] - previous;
        EXPECT_GE(interval, 3.75 - 1e-4) << "wall " << i;
        EXPECT_LE(interval, 3.75 + 2.0 / 60.0) << "wall " << i;
        // Measured from the real spawn and not from a multiple of 3.75, because the dropped excess
        // adds up from wall to wall.
        previous = clock.times[i];
    }
    EXPECT_EQ(game.Pool("WallTacos").CurrentTarget(), tacosBefore) << "no bonus tacos in Taco Time";
    EXPECT_FALSE(tell.ActiveSelf()) << "no marker in Taco Time";
    EXPECT_FALSE(game.GetCharacter().IsDead()) << "the fireball blows the walls up";
}

// The debug switches must survive Taco Time: leaving it may not set a factor back to 1 that
// NoObjects or NoWalls holds at 0.
TEST(TacoTime, LeavingRestoresTheBoundsExactlyAndSwitchesBack) {
    struct Case {
        const char* name;
        bool noObjects;
        bool noWalls;
    };
    for (Case k :
         {Case{"plain", false, false}, Case{"NoObjects", true, false}, Case{"NoWalls", false, true}}) {
        SCOPED_TRACE(k.name);
        GameTestScene game(TacoTuning([k](GameControl& c) {
            c.Def.NoObjects = k.noObjects;
            c.Def.NoWalls = k.noWalls;
        }));
        game.StartRun();
        GameControl& c = game.Control();
        SpawnPool& walls = game.Pool("Walls");
        c.SetInTacoTime(true);
        EXPECT_FLOAT_EQ(game.Pool("TacoTimeTacos").SpawnTimeFactor, k.noObjects ? 0.0f : 0.04f);
        game.RunFor(15.1);
        ASSERT_FALSE(c.InTacoTime());
        // Compared exactly, so even a rounding error in the restored bounds fails.
        EXPECT_EQ(walls.SpawnTimeLow, 2.3f);
        EXPECT_EQ(walls.SpawnTimeHigh, 3.1f);
        EXPECT_EQ(walls.SpawnTimeFactor, k.noWalls ? 0.0f : 1.0f);
        const float items = k.noObjects ? 0.0f : 1.0f;
        for (const char* pool : Ingredients) EXPECT_EQ(game.Pool(pool).SpawnTimeFactor, items) << pool;
        EXPECT_EQ(game.Pool("Tacos").SpawnTimeFactor, 0.0f) << "level 1: no regular tacos";
        EXPECT_EQ(game.Pool("TacoTimeTacos").SpawnTimeFactor, 0.0f);
        // The interval must be drawn anew from the restored bounds; the 3.75 of Taco Time lies
        // outside them. With NoWalls the timer is off and the interval does not matter.
        if (!k.noWalls) {
            EXPECT_GE(walls.NextSpawnTime(), 2.3f);
            EXPECT_LE(walls.NextSpawnTime(), 3.1f);
        }
        EXPECT_FALSE(game.GetCharacter().InTacoTime());
        EXPECT_TRUE(c.Sounds.BackgroundMusic->IsPlaying());
        EXPECT_FALSE(c.Sounds.MexicanHatDance->IsPlaying());
    }
}

// Level 4 gives the regular tacos a factor of 4, Taco Time takes it to 0, and leaving has to bring
// the level's value back.
TEST(TacoTime, LeavingFromLevelFourRestartsTheRegularTacos) {
    GameTestScene game(TacoTuning([](GameControl& c) { c.Def.NoWalls = true; }));
    game.StartRun();
    GameControl& c = game.Control();
    c.SetLevel(4);
    c.SetInTacoTime(true);
    EXPECT_EQ(game.Pool("Tacos").SpawnTimeFactor, 0.0f);
    // Stops at the first frame after Taco Time; a longer run would let the taco timer grow past
    // the single frame allowed below.
    ASSERT_TRUE(game.RunUntil([&] { return !c.InTacoTime(); }, 16.0));
    EXPECT_EQ(game.Pool("Tacos").SpawnTimeFactor, 4.0f);
    // Restarted in the frame Taco Time ended; the pool has counted that one frame since.
    EXPECT_LE(game.Pool("Tacos").TimeSinceLastSpawn(), 1.0f / 60.0f + 1e-6f) << "a fresh interval";
}

// Only unpaused time counts: 5 + 9.8 = 14.8 s is still inside the 15 s, and 0.4 s more makes 15.2.
// Had the second taco restarted the timer, only 10.2 s would have passed at the end.
TEST(TacoTime, TimerStandsStillWhilePausedAndASecondTacoDoesNotRestartIt) {
    GameTestScene game(TacoTuning([](GameControl& c) { c.Def.NoWalls = true; }));
    game.StartRun();
    GameControl& c = game.Control();
    c.SetInTacoTime(true);
    game.RunFor(5.0);
    c.Pause();
    game.RunFor(30.0);
    c.Pause();
    c.SetInTacoTime(true);  // another taco
    game.RunFor(9.8);
    EXPECT_TRUE(c.InTacoTime());
    game.RunFor(0.4);
    EXPECT_FALSE(c.InTacoTime());
}

TEST(TacoTime, MusicSwitchesOnceTheJingleHasEnded) {
    Tuning t = TacoTuning([](GameControl& c) { c.Def.NoWalls = true; });
    t.tacoTimeSoundSeconds = 1.2f;
    GameTestScene game(t);
    game.StartRun();
    GameControl& c = game.Control();
    c.SetInTacoTime(true);
    // At 1.1 s the 1.2 s jingle is still playing, so the polls at 0.5 and 1.0 s must leave the
    // music alone.
    game.RunFor(1.1);
    EXPECT_TRUE(c.Sounds.BackgroundMusic->IsPlaying()) << "the jingle plays over the run's music";
    EXPECT_FALSE(c.Sounds.MexicanHatDance->IsPlaying());
    // Polled every 0.5 s: the jingle has ended by the poll at 1.5 s.
    game.RunFor(0.5);
    EXPECT_FALSE(c.Sounds.BackgroundMusic->IsPlaying());
    EXPECT_TRUE(c.Sounds.MexicanHatDance->IsPlaying());
}

TEST(WallSpawn, BonusTacoAboveTheWallAndTheMarkerAhead) {
    GameTestScene game(TacoTuning([](GameControl& c) {
        c.Def.AlwaysWallTacos = true;
        c.Def.NoObjects = true;
    }));
    game.StartRun();
    GameControl& c = game.Control();
    c.SetLevel(3);  // speed factor 6: the marker leads by 2 x 0.5 x 6 = 6
    SceneObject& tell = game.Find("Tell");
    const float tellY = tell.Position().y;
    // OnSpawn returns the base type; the cast to a reference throws if the pool holds anything but
    // a Wall, which fails the test.
    auto& wall = dynamic_cast<Wall&>(game.Pool("Walls").OnSpawn());
    const Vec2 at = wall.Object().Position();
    auto& taco = dynamic_cast<WallTaco&>(*game.Pool("WallTacos").Spawns()[0]);
    EXPECT_FALSE(taco.IsDestroyed());
    EXPECT_EQ(taco.Wall, &wall);
    EXPECT_NEAR(taco.Object().Position().x, at.x, 1e-5);
    EXPECT_NEAR(taco.Object().Position().y, at.y + 2.75f, 1e-5);
    EXPECT_TRUE(tell.ActiveSelf());
    // The marker scrolls at 12 units a second, so a lead of 6 units is half a second. It moves in
    // x only and keeps its own height.
    EXPECT_NEAR(tell.Position().x, at.x - 6.0f, 1e-5);
    EXPECT_EQ(tell.Position().y, tellY);
    EXPECT_FALSE(tell.GetComponent<ScrollingObject>()->AtRest());
    EXPECT_FLOAT_EQ(tell.GetComponent<ScrollingObject>()->ScrollSpeed(), -12.0f);
}

// The draw is 1..99: a chance of 0 never gives a taco, 99 always, 18 about 18 in 99.
TEST(WallSpawn, TacoChanceOverTheDrawsOneToNinetyNine) {
    struct Case {
        int chance;
        int low, high;  // bonus tacos out of 990 walls
    };
    // A chance of 18 gives 990 x 18 / 99 = 180 tacos on average, and the band reaches 30 to either
    // side. The two ends of the range allow no deviation.
    for (Case k : {Case{0, 0, 0}, Case{99, 990, 990}, Case{18, 150, 210}}) {
        GameTestScene game(TacoTuning([k](GameControl& c) {
            c.Def.TacoPercentChance = k.chance;
            c.Def.NoObjects = true;
            // Turns off only the timer of the wall pool; the direct OnSpawn calls below still
            // spawn.
            c.Def.NoWalls = true;
        }));
        game.StartRun();
        int tacos = 0;
        game.Pool("WallTacos").Spawn.Subscribe([&](SpawnEventArgs&) { ++tacos; });
        for (int i = 0; i < 990; ++i) game.Pool("Walls").OnSpawn();
        EXPECT_GE(tacos, k.low) << "chance " << k.chance;
        EXPECT_LE(tacos, k.high) << "chance " << k.chance;
    }
}

TEST(TacoTime, ItsTextBlinksForTheWholeOfTacoTime) {
    GameTestScene game(TacoTuning([](GameControl& c) { c.Def.NoWalls = true; }));
    game.StartRun();
    GameControl& c = game.Control();
    c.SetInTacoTime(true);
    // Three seconds are left here. The 120 frames use two of them, and the last RunFor goes well
    // past the end.
    game.RunFor(c.Def.TacoTimeLimit - 3.0f);
    SceneObject& text = c.Display->InTacoTimeText->Object();
    // Both must turn true: a text stuck on or stuck off sets just one of them.
    bool shown = false, hidden = false;
    for (int frame = 0; frame < 120; ++frame) {  // the last two seconds but one
        game.Frame();
        (text.ActiveSelf() ? shown : hidden) = true;
    }
    EXPECT_TRUE(shown && hidden) << "still blinking near the end";
    game.RunFor(3.0);
    EXPECT_FALSE(c.InTacoTime());
    EXPECT_FALSE(text.ActiveSelf()) << "settled once Taco Time is over";
}

TEST(TacoTime, ADeathInTacoTimeEndsItAndEndsInSilence) {
    // With the jingle still playing at the death, and with it over: neither the run's music nor
    // the Taco Time music may start again, and the Taco Time text stops.
    for (float jingle : {0.2f, 3.0f}) {
        Tuning t = TacoTuning([](GameControl& c) { c.Def.NoWalls = true; });
        t.tacoTimeSoundSeconds = jingle;
        GameTestScene game(t);
        game.StartRun();
        GameControl& c = game.Control();
        c.SetInTacoTime(true);
        // By now the 0.2 s jingle has ended and the poll at 0.5 s has switched to the Taco Time
        // music, while the 3 s jingle still plays over the run's music. So each case has a
        // different track to stop.
        game.RunFor(1.0);
        c.CharacterDied();
        EXPECT_FALSE(c.InTacoTime()) << jingle;
        EXPECT_FALSE(CharacterOf(c)->InTacoTime()) << jingle;
        // Checked in each frame, because a late poll could start a track that a single check at
        // the end would miss.
        for (int frame = 0; frame < 5 * 60; ++frame) {  // through the game-over wait
            game.Frame();
            ASSERT_FALSE(c.Sounds.BackgroundMusic->IsPlaying()) << jingle << " s jingle, frame " << frame;
            ASSERT_FALSE(c.Sounds.MexicanHatDance->IsPlaying()) << jingle << " s jingle, frame " << frame;
            ASSERT_FALSE(c.Display->InTacoTimeText->Object().ActiveSelf())
                << jingle << " s jingle, frame " << frame;
        }
    }
}
