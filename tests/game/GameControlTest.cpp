/*
 * Checks the control of a run from its creation to the shared texts: debug switches, start,
 * levels, score, pause and taps. Tests call setters such as SetLevel, SetScore and Pause, then
 * read the effect back from pools, labels, sounds and bodies. What a setter does directly is
 * checked at once; timers, physics and input need Frame or RunFor first. The level drives the
 * world's speed and the regular tacos, while the score drives the labels, the fanfare and, with
 * one switch, the level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GameTestScene.h"
#include "game/PointerTap.h"

using namespace ZEngine;

using gametest::GameTestScene;
using gametest::Tuning;

namespace {

// A quiet world: nothing spawns by itself, so a run lasts as long as a test needs.
Tuning Quiet(std::function<void(GameControl&)> control = {}) {
    Tuning t;
    // The callback is captured by value, because the tuning is returned and outlives the
    // parameter.
    t.control = [control](GameControl& c) {
        c.Def.NoWalls = true;
        c.Def.NoObjects = true;
        // Runs after the two switches, so a test can override them. Calling an empty std::function
        // throws, hence the check for the default argument.
        if (control) control(c);
    };
    return t;
}

bool Playing(AudioSource* source) { return source->IsPlaying(); }

}  // namespace

TEST(GameControlCreation, IsTheRunOfTheWorldAndDerivesTheTacoTimeInterval) {
    GameTestScene game;
    const ScrollingObject& ground = game.Get<ScrollingObject>("Ground0");
    // The ground keeps its run as a RunView, so the control's pointer is converted to that base
    // before the two are compared.
    EXPECT_EQ(ground.Run, static_cast<RunView*>(&game.Control()));
    EXPECT_EQ(game.Control().ScrollingObjects().front(), &ground) << "registered when created";
    // 3.75 s goes four times into the 15 s of Taco Time.
    EXPECT_FLOAT_EQ(game.Control().TacoTimeWallSpawn(), 3.75f);
    EXPECT_EQ(game.Control().Def.TacoPercentChance, 18);
    EXPECT_EQ(game.Pool("Walls").SpawnTimeFactor, 1.0f);
}

TEST(GameControlCreation, ZeroWallsPerTacoTimeGiveAnEndlessInterval) {
    GameTestScene game(gametest::WithControl([](GameControl& c) { c.Def.WallsDuringTacoTime = 0; }));
    // No timer reaches an infinite interval, so 0 walls means that none comes during Taco Time.
    EXPECT_TRUE(std::isinf(game.Control().TacoTimeWallSpawn()));
}

TEST(GameControlCreation, DebugSwitchesSetThePoolsAtCreation) {
    Tuning t;
    t.tacoTimeTacos.factor = 0.5f;  // NoObjects must leave this pool alone
    t.control = [](GameControl& c) {
        c.Def.AlwaysWallTacos = true;
        c.Def.NoObjects = true;
        c.Def.NoWalls = true;
    };
    GameTestScene game(t);
    // The draw for a bonus taco ends at 99, so a chance of 100 cannot miss.
    EXPECT_EQ(game.Control().Def.TacoPercentChance, 100);
    for (const char* pool : {"Lettuces", "Tomatoes", "Peppers", "HotSauces", "Cheeses", "Tacos", "Walls"})
        EXPECT_EQ(game.Pool(pool).SpawnTimeFactor, 0.0f) << pool;
    EXPECT_EQ(game.Pool("TacoTimeTacos").SpawnTimeFactor, 0.5f);
}

// Ten seconds are longer than the usual spawn intervals, so a pool that ran before the start would
// show it.
TEST(GameControlStart, FirstLaunchShowsTheStartScreenAndNothingMoves) {
    GameTestScene game;
    game.RunFor(10.0);
    EXPECT_FALSE(game.Find("RunDisplay").ActiveSelf());
    EXPECT_TRUE(game.Find("StartScreen").ActiveSelf());
    EXPECT_EQ(game.Dialogs().Top(), &game.Find("StartScreen"));
    EXPECT_FALSE(game.Control().InGame());
    for (const char* pool : {"Lettuces", "Walls", "Tacos"}) {
        EXPECT_EQ(game.Pool(pool).CurrentTarget(), 0) << pool;
        // The timers must stay at 0 and not just hold back the spawn, or objects would be due as
        // soon as the run begins.
        EXPECT_EQ(game.Pool(pool).TimeSinceLastSpawn(), 0.0f) << pool;
    }
    EXPECT_EQ(game.Get<RigidBody>("Ground0").Velocity(), (Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(game.GetCharacter().Body->GravityScale(), 2.0f);
}

TEST(GameControlStart, PlayButtonBeginsTheRun) {
    Tuning t;
    // Each pair is level first, then score, so the stored top score is 700.
    t.scores = {{3, 700}};
    GameTestScene game(t);
    game.StartRun();
    GameControl& c = game.Control();
    EXPECT_TRUE(game.Session().GameStarted);
    EXPECT_TRUE(c.InGame());
    EXPECT_FALSE(game.Find("StartScreen").ActiveSelf());
    EXPECT_TRUE(game.Find("RunDisplay").ActiveSelf());
    EXPECT_EQ(c.Display->ScoreText->Text(), "Score: 0");
    EXPECT_EQ(c.Display->LevelText->Text(), "Taco Lvl: 1");
    EXPECT_EQ(c.Display->HighScoreText->Text(), "High Score: 700");
    EXPECT_FALSE(Playing(c.Sounds.ScoreSound)) << "the 0 of a new run is silent";
    EXPECT_TRUE(Playing(c.Sounds.BackgroundMusic));
    EXPECT_TRUE(Playing(c.Sounds.StartSounds.Source));
    EXPECT_FLOAT_EQ(c.SpeedFactor(), 5.0f);
    // The scroll velocity is -2 times the speed factor: 5 gives -10, and the minus sign moves the
    // world to the left.
    EXPECT_FLOAT_EQ(game.Get<RigidBody>("Ground0").Velocity().x, -10.0f);
}

// The level setter moves every scrolling body that is not at rest; at-rest ones keep 0.
TEST(GameControlLevels, SpeedFactorAndBodyVelocityPerLevel) {
    GameTestScene game(Quiet());
    game.StartRun();
    GameControl& c = game.Control();
    RigidBody& ground = game.Get<RigidBody>("Ground1");
    // Nothing spawns in a quiet world, so this wall stays at rest through all the level changes.
    ScrollingObject& parkedWall = *game.Pool("Walls").Spawns()[0]->Scroller();
    struct Case {
        int level;
        float factor;
        float velocity;
    };
    // The factor is 5 plus 0.5 for each level above 1, so level 3 gives 6 and a velocity of -12.
    // Going back to level 1 at the end shows that the speed comes from the level and is not added
    // up step by step.
    for (Case k :
         {Case{1, 5.0f, -10.0f}, Case{2, 5.5f, -11.0f}, Case{3, 6.0f, -12.0f}, Case{1, 5.0f, -10.0f}}) {
        c.SetLevel(k.level);
        EXPECT_FLOAT_EQ(c.SpeedFactor(), k.factor) << k.level;
        EXPECT_FLOAT_EQ(ground.Velocity().x, k.velocity) << k.level;
        EXPECT_FLOAT_EQ(game.GetCharacter().Anim->Speed(), k.factor) << "animation follows the world";
        // One physics step, to show that the simulation does not change the speed the setter gave.
        game.Frame();
        EXPECT_NEAR(ground.Velocity().x, k.velocity, 1e-4) << "physics keeps the speed " << k.level;
        EXPECT_EQ(c.Display->LevelText->Text(), "Taco Lvl: " + std::to_string(k.level));
        EXPECT_TRUE(parkedWall.AtRest());
        EXPECT_EQ(parkedWall.ScrollSpeed(), 0.0f);
    }
    // A parked object takes the current speed when it leaves rest.
    c.SetLevel(3);
    parkedWall.SetAtRest(false);
    EXPECT_FLOAT_EQ(parkedWall.ScrollSpeed(), -12.0f);
}

TEST(GameControlLevels, LevelOneIsSilentAndLeavesTheTacoFactor) {
    Tuning t;
    t.tacos.factor = 0.7f;  // whatever the scene gives level 1
    // NoObjects is left out on purpose: it would set the Tacos factor to 0 and hide the value
    // under test.
    t.control = [](GameControl& c) { c.Def.NoWalls = true; };
    GameTestScene game(t);
    game.StartRun();
    GameControl& c = game.Control();
    EXPECT_EQ(game.Pool("Tacos").SpawnTimeFactor, 0.7f);
    EXPECT_FALSE(Playing(c.Sounds.NewLevelSounds.Source));
    EXPECT_FALSE(c.Display->NewLevelText->IsRepeating("BlinkUpdate"));
    struct Case {
        int level;
        float tacos;
    };
    // Order matters here. Levels 2 and 3 set 0, levels from 4 on set 4, and level 1 leaves what it
    // finds, so the last case keeps the 4 of level 7.
    for (Case k : {Case{2, 0.0f}, Case{3, 0.0f}, Case{4, 4.0f}, Case{7, 4.0f}, Case{1, 4.0f}}) {
        c.SetLevel(k.level);
        EXPECT_EQ(game.Pool("Tacos").SpawnTimeFactor, k.tacos) << k.level;
    }
    c.SetLevel(2);
    EXPECT_TRUE(Playing(c.Sounds.NewLevelSounds.Source));
    EXPECT_TRUE(c.Display->NewLevelText->IsRepeating("BlinkUpdate"));
    c.SetInTacoTime(true);
    // Level 5 would give a factor of 4 outside Taco Time.
    c.SetLevel(5);
    EXPECT_EQ(game.Pool("Tacos").SpawnTimeFactor, 0.0f) << "no regular tacos during Taco Time";
}

// Unpaused time adds up to 29.9, 30.1, 40.1, 59.8 and 60.2 s, so the level changes just after 30
// and 60.
TEST(GameControlLevels, TimedLevelEveryThirtySecondsOfUnpausedPhysics) {
    GameTestScene game(Quiet());
    game.StartRun();
    GameControl& c = game.Control();
    game.RunFor(29.9);
    EXPECT_EQ(c.Level(), 1);
    game.RunFor(0.2);
    EXPECT_EQ(c.Level(), 2);
    // Paused: physics stands still, and so does the level timer.
    game.RunFor(10.0);
    c.Pause();
    game.RunFor(60.0);
    EXPECT_EQ(c.Level(), 2);
    // Pause is a toggle; this second call resumes the run.
    c.Pause();
    game.RunFor(19.7);
    EXPECT_EQ(c.Level(), 2) << "the paused minute did not count";
    game.RunFor(0.4);
    EXPECT_EQ(c.Level(), 3);
}

TEST(GameControlLevels, LevelsByPointsFollowTheScoreOnly) {
    GameTestScene game(Quiet([](GameControl& c) { c.Def.LevelChangeByPoints = true; }));
    game.StartRun();
    GameControl& c = game.Control();
    // Long enough for the timed level at 30 s, which must not come in this mode.
    game.RunFor(45.0);
    EXPECT_EQ(c.Level(), 1) << "no timed levels";
    struct Case {
        int score;
        int level;
    };
    // A level takes 10000 points: 9999 is still level 1, and 25000 holds two full steps, which
    // makes level 3 even when reached in one jump.
    for (Case k : {Case{9999, 1}, Case{10000, 2}, Case{25000, 3}}) {
        c.SetScore(k.score);
        EXPECT_EQ(c.Level(), k.level) << k.score;
    }
}

TEST(GameControlScore, GuardIgnoresUnchangedAndOutOfRunScores) {
    GameTestScene game(Quiet());
    game.StartRun();
    GameControl& c = game.Control();
    c.SetScore(50);
    EXPECT_EQ(c.Display->ScoreText->Text(), "Score: 50");
    EXPECT_TRUE(Playing(c.Sounds.ScoreSound));
    // The sound has to be over first, or the check below could not tell an old playback from a new
    // one.
    game.RunFor(0.5);  // the score sound has ended
    ASSERT_FALSE(Playing(c.Sounds.ScoreSound));
    c.SetScore(50);
    EXPECT_FALSE(Playing(c.Sounds.ScoreSound)) << "an unchanged score plays nothing";
    // Outside a run a new score is taken only while the current one is 0; here it is 50, so 80 is
    // refused.
    c.SetInGame(false);
    c.SetScore(80);
    EXPECT_EQ(c.Score(), 50) << "no run, non-zero score: ignored";
    EXPECT_EQ(c.Display->ScoreText->Text(), "Score: 50");
}

// The guard looks at the current score, not the new one. From 0 both 0 and 30 are accepted, but
// once the score is 30 the 40 is refused.
TEST(GameControlScore, ZeroScoreTakesEveryAssignmentEvenOutsideARun) {
    GameTestScene game(Quiet());
    game.Frame();
    GameControl& c = game.Control();
    ASSERT_FALSE(c.InGame());
    c.SetScore(0);
    EXPECT_EQ(c.Display->ScoreText->Text(), "Score: 0");
    c.SetScore(30);
    EXPECT_EQ(c.Score(), 30);
    c.SetScore(40);
    EXPECT_EQ(c.Score(), 30);
}

TEST(GameControlScore, PassingTheStoredTopScoreFanfaresOnce) {
    Tuning t = Quiet();
    t.scores = {{2, 100}};
    GameTestScene game(t);
    game.StartRun();
    GameControl& c = game.Control();
    auto& labelBlink = *c.Display->HighScoreText->Object().GetComponent<Blinking>();
    // Below the stored 100, so the label keeps showing the table's score in white.
    c.SetScore(90);
    EXPECT_FALSE(Playing(c.Sounds.HighScoreSounds.Source));
    EXPECT_EQ(c.Display->HighScoreText->Text(), "High Score: 100");
    EXPECT_EQ(c.Display->HighScoreText->GetColor(), Color::White());
    c.SetScore(150);
    EXPECT_TRUE(Playing(c.Sounds.HighScoreSounds.Source));
    EXPECT_TRUE(c.Display->NewHighScoreText->IsRepeating("BlinkUpdate"));
    EXPECT_TRUE(labelBlink.IsRepeating("BlinkUpdate"));
    EXPECT_TRUE(c.NewHighScoreReached);
    EXPECT_EQ(c.Display->HighScoreText->Text(), "High Score: 150");
    EXPECT_EQ(c.Display->HighScoreText->GetColor(), Color::Red());
    game.RunFor(7.0);  // every blink has settled, every sound ended
    ASSERT_FALSE(Playing(c.Sounds.HighScoreSounds.Source));
    // Beats the table again, but NewHighScoreReached is already set, so only the label's number
    // may change.
    c.SetScore(300);
    EXPECT_EQ(c.Display->HighScoreText->Text(), "High Score: 300") << "the label follows the score";
    EXPECT_FALSE(Playing(c.Sounds.HighScoreSounds.Source)) << "the fanfare plays once a run";
    EXPECT_FALSE(labelBlink.IsRepeating("BlinkUpdate")) << "the label blinks once";
    // A blink switches its object on and off, so it must leave the label visible when it settles.
    EXPECT_TRUE(c.Display->HighScoreText->Object().ActiveSelf());
}

// With no stored score there is nothing to beat: the label simply shows the current score, without
// red, blink or fanfare.
TEST(GameControlScore, EmptyTableLabelFollowsTheScoreInItsOwnColour) {
    GameTestScene game(Quiet());
    game.StartRun();
    GameControl& c = game.Control();
    EXPECT_EQ(c.Display->HighScoreText->Text(), "High Score: 0");
    c.SetScore(120);
    EXPECT_EQ(c.Display->HighScoreText->Text(), "High Score: 120");
    EXPECT_EQ(c.Display->HighScoreText->GetColor(), Color::White());
    EXPECT_FALSE(Playing(c.Sounds.HighScoreSounds.Source));
    EXPECT_FALSE(c.Display->HighScoreText->Object().GetComponent<Blinking>()->IsRepeating("BlinkUpdate"));
    EXPECT_FALSE(c.NewHighScoreReached);
}

TEST(GameControlPause, PauseStopsTimeAudioAndSwapsTheButtons) {
    GameTestScene game(Quiet());
    game.StartRun();
    GameControl& c = game.Control();
    c.Pause();
    EXPECT_TRUE(c.IsPaused());
    EXPECT_FALSE(c.IsUpdating());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::IsPaused());
    EXPECT_FALSE(c.Display->PauseButton->Object().ActiveSelf());
    EXPECT_TRUE(c.Display->PlayButton->Object().ActiveSelf());
    const Vec2 ground = game.Find("Ground0").Position();
    // RunFor goes on running frames while the time scale is 0, which is what lets a test wait
    // through a pause.
    game.RunFor(2.0);
    EXPECT_EQ(game.Find("Ground0").Position(), ground) << "the world stands still";
    c.Pause();
    EXPECT_FALSE(c.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_TRUE(c.Display->PauseButton->Object().ActiveSelf());
    EXPECT_FALSE(c.Display->PlayButton->Object().ActiveSelf());
    game.RunFor(0.5);
    EXPECT_LT(game.Find("Ground0").Position().x, ground.x);
}

TEST(GameControlInput, TapOutsideTheControlsClicksButOneOnAControlDoesNot) {
    GameTestScene game(Quiet());
    game.StartRun();
    // Without a position the tap lands away from the buttons.
    GameTestScene::Tap();
    game.Frame();
    EXPECT_TRUE(PointerTap::OutsideControls());
    game.Frame();
    EXPECT_FALSE(PointerTap::OutsideControls()) << "only the frame of the press";

    // Taken from the button's rectangle on screen, so the test does not depend on the layout.
    const Vec2 onPause = game.Get<Button>("RunDisplay/PauseButton").ScreenRectangle().Center();
    GameTestScene::Tap(onPause);
    game.Frame();
    EXPECT_FALSE(PointerTap::OutsideControls());
    EXPECT_TRUE(game.Control().IsPaused()) << "the press went to the button";
}

TEST(GameControlInput, TouchOverAControlIsNoClick) {
    GameTestScene game(Quiet());
    game.StartRun();
    const Vec2 onMute = game.Get<Button>("RunDisplay/MuteButton").ScreenRectangle().Center();
    Input::InjectTouch(0, TouchPhase::Began, onMute);
    game.Frame();
    EXPECT_FALSE(PointerTap::OutsideControls());
    // The finger is lifted first, so that the next touch is a press of its own.
    Input::InjectTouch(0, TouchPhase::Ended, onMute);
    game.Frame();
    // Halfway across and at 0.3 of the height, a spot that no control covers.
    Input::InjectTouch(1, TouchPhase::Began, {Screen::Width() * 0.5f, Screen::Height() * 0.3f});
    game.Frame();
    EXPECT_TRUE(PointerTap::OutsideControls());
}

TEST(GameControlShare, SocialTextsCarryTheScoreAndTheLink) {
    GameTestScene game(Quiet([](GameControl& c) { c.DownloadLink = "https://example.org/zandoro"; }));
    game.StartRun();
    game.Control().SetScore(4200);
    EXPECT_EQ(game.Control().SocialText(), "I just got a score of 4200 in Zandoro!");
    // The link text repeats the plain one and adds a second sentence.
    EXPECT_EQ(game.Control().SocialTextWithLink(),
              "I just got a score of 4200 in Zandoro! Download it at https://example.org/zandoro!");
}
