/*
 * Takes runs to their end in a small test scene and checks what follows: dust, confusion, the
 * game-over screen, the score table, restart, pause, help and quit. A test builds its scene from a
 * Tuning, starts a run, then steps time with Frame, RunFor or RunUntil and reads the controller.
 * Delays are pinned from both sides, with one check just before the moment and one just after.
 * Scores, Application, Time and AudioListener are reached through static calls, not through the
 * scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "GameTestScene.h"

using namespace ZEngine;

using gametest::GameTestScene;
using gametest::Tuning;

namespace {

// With walls and objects both off nothing spawns to hit the character, so a test chooses the
// moment of death itself by calling CharacterDied.
Tuning Quiet() {
    return gametest::WithControl([](GameControl& c) {
        c.Def.NoWalls = true;
        c.Def.NoObjects = true;
    });
}

// Walls only, one soon after the start: it runs into a character that never jumps.
Tuning DeadlyWall() {
    Tuning t = gametest::WithControl([](GameControl& c) { c.Def.NoObjects = true; });
    t.walls = {3, 1.0f, 1.0f, 1.0f};
    return t;
}

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

}  // namespace

TEST(GameControlDeath, OnTheGroundDustAtOnceAndConfusionASecondLater) {
    GameTestScene game(DeadlyWall());
    game.StartRun();
    GameControl& c = game.Control();
    Character& character = game.GetCharacter();
    ASSERT_TRUE(game.RunUntil([&] { return !c.InGame(); }, 10.0)) << "the wall never reached the character";
    ASSERT_TRUE(character.IsDead());
    const Vec2 at = character.Object().Position();
    // At or below MinYPosition counts as on the ground, the precondition for dust that does not
    // wait for a landing.
    ASSERT_LE(at.y, character.MinYPosition) << "it died standing";

    EXPECT_TRUE(c.Dust->ActiveSelf()) << "dust in the frame of the death";
    ExpectNear(c.Dust->Position(), {at.x, at.y - 1.0f}, "dust");
    EXPECT_FALSE(c.Confusion->ActiveSelf());
    EXPECT_TRUE(c.Sounds.DieSounds.Source->IsPlaying());
    EXPECT_FALSE(c.Sounds.BackgroundMusic->IsPlaying());
    for (ScrollingObject* obj : c.ScrollingObjects()) EXPECT_TRUE(obj->AtRest()) << obj->Object().Name();

    // Brackets the one-second delay: hidden at 0.95 s, shown at 1.05 s.
    game.RunFor(0.95);
    EXPECT_FALSE(c.Confusion->ActiveSelf());
    game.RunFor(0.1);
    EXPECT_TRUE(c.Confusion->ActiveSelf());
    const Vec2 now = character.Object().Position();
    ExpectNear(c.Confusion->Position(), {now.x - 0.5f, now.y + 1.0f}, "confusion");
    EXPECT_EQ(game.Get<RigidBody>("Ground0").Velocity(), (Vec2{0.0f, 0.0f})) << "the world has stopped";
}

// CharacterDied is called in mid-jump, so the controller has to notice the landing before it shows
// the dust and starts the second that leads to the confusion.
TEST(GameControlDeath, InTheAirTheDustWaitsForTheGround) {
    GameTestScene game(Quiet());
    game.StartRun();
    GameControl& c = game.Control();
    Character& character = game.GetCharacter();
    GameTestScene::Tap();
    ASSERT_TRUE(
        game.RunUntil([&] { return character.Object().Position().y > character.MinYPosition + 1.0f; }, 2.0));
    c.CharacterDied();
    int frames = 0;
    // The limit of 300 frames turns a character that never lands into a failed assertion instead
    // of an endless loop.
    while (!c.Dust->ActiveSelf() && frames < 300) {
        // Checked before the next step: if a frame brought the character to the ground without
        // showing the dust, the following pass would fail here. The dust must therefore appear in
        // the very frame of the landing.
        EXPECT_GT(character.Object().Position().y, character.MinYPosition) << "frame " << frames;
        game.Frame();
        ++frames;
    }
    ASSERT_TRUE(c.Dust->ActiveSelf()) << "the character never came down";
    EXPECT_GT(frames, 10) << "the dust waited for the fall";
    const Vec2 landed = character.Object().Position();
    EXPECT_LE(landed.y, character.MinYPosition);
    ExpectNear(c.Dust->Position(), {landed.x, landed.y - 1.0f}, "dust where it landed");
    game.RunFor(0.95);
    EXPECT_FALSE(c.Confusion->ActiveSelf()) << "confusion counts from the landing";
    game.RunFor(0.1);
    EXPECT_TRUE(c.Confusion->ActiveSelf());
}

// The steps add up to 1.1, 3.9 and 4.05 s after the death, so the screen has to open between the
// last two.
TEST(GameControlDeath, GameOverFourSecondsOfGameTimeAfterDeath) {
    GameTestScene game(Quiet());
    game.StartRun();
    GameControl& c = game.Control();
    c.CharacterDied();
    game.RunFor(1.1);
    EXPECT_TRUE(c.Confusion->ActiveSelf());
    game.RunFor(2.8);
    EXPECT_FALSE(c.Screens->Screen(GameScreen::GameOver)->ActiveSelf());
    game.RunFor(0.15);
    EXPECT_TRUE(c.Screens->Screen(GameScreen::GameOver)->ActiveSelf());
    EXPECT_EQ(game.Dialogs().Top(), c.Screens->Screen(GameScreen::GameOver));
    EXPECT_FALSE(c.ScoreAdded) << "a score of 0 stays out of the table";
    EXPECT_EQ(game.Get<Label>("RestartScreen/Text").Text(),
              "Your score (level): <color=red>0 (1)</color>\n\nHigh Scores:\n\n");
}

// The game-over delay runs on game time, so a pause that took hold after the death would stop it
// and the screen would not open. All three ways to pause must leave time running once the run is
// over.
TEST(GameControlDeath, NoPauseAfterTheDeathHoldsBackTheGameOverScreen) {
    const struct {
        const char* name;
        void (*pause)(GameControl&);
    } cases[] = {
        {"pause button", [](GameControl& c) { c.Pause(); }},
        {"help screen", [](GameControl& c) { c.OpenHelpScreen(); }},
        {"system pause", [](GameControl&) { Application::NotifyPause(true); }},
    };
    for (const auto& pausing : cases) {
        SCOPED_TRACE(pausing.name);
        GameTestScene game(Quiet());
        game.StartRun();
        GameControl& c = game.Control();
        c.CharacterDied();
        game.RunFor(0.5);
        pausing.pause(c);
        EXPECT_FALSE(c.IsPaused()) << "no run is left to pause";
        // 0.5 s before the pause and 3.6 s after it make 4.1 s, just past the delay.
        game.RunFor(3.6);
        EXPECT_TRUE(c.Screens->Screen(GameScreen::GameOver)->ActiveSelf())
            << "4 s after the death, as without the pause";
        EXPECT_EQ(game.Dialogs().Top(), c.Screens->Screen(GameScreen::GameOver));
        Application::NotifyPause(false);
    }
}

TEST(GameControlDeath, FinishedRunEntersTheTableAndIsSaved) {
    Tuning t = Quiet();
    // 300 belongs between these two, so its place in the middle shows that the table is ordered by
    // score and not just appended to.
    t.scores = {{1, 500}, {1, 100}};
    GameTestScene game(t);
    game.StartRun();
    GameControl& c = game.Control();
    c.SetScore(300);
    c.CharacterDied();
    game.RunFor(4.1);
    EXPECT_TRUE(c.ScoreAdded);
    EXPECT_EQ(game.Get<Label>("RestartScreen/Text").Text(),
              "Your score (level): <color=red>300 (1)</color>\n\nHigh Scores:\n\n"
              "500 (1)\n<color=red>300 (1)</color>\n100 (1)\n");
    const auto file = std::filesystem::path(game.DataDir()) / "Scores.dat";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The table in memory is emptied first, so the three entries can only come from the file. The
    // new one is at index 1, between 500 and 100.
    Scores::Clear();
    Scores::Load();
    ASSERT_EQ(Scores::Instance().TopScores.size(), 3u) << "what was saved is what the table held";
    EXPECT_EQ(Scores::Instance().TopScores[1], SavedScore(1, 300));
}

// The controller only announces the end; what it announces is already in the saved table.
TEST(GameControlDeath, RunEndedCarriesTheRunOnceItIsSaved) {
    Tuning t = Quiet();
    t.scores = {{2, 900}};
    GameTestScene game(t);
    game.StartRun();
    GameControl& c = game.Control();
    c.SetLevel(3);
    c.SetScore(450);
    std::vector<RunEnd> ends;
    // The file is looked for inside the handler, because a check after the run could not tell
    // whether saving came before the announcement.
    std::vector<bool> savedAtEnd;
    c.RunEnded.Subscribe([&](RunEnd& end) {
        ends.push_back(end);
        savedAtEnd.push_back(std::filesystem::exists(std::filesystem::path(game.DataDir()) / "Scores.dat"));
    });
    c.CharacterDied();
    game.RunFor(3.9);
    EXPECT_TRUE(ends.empty()) << "4 s of game time after the death";
    game.RunFor(0.2);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].Score, 450);
    EXPECT_EQ(ends[0].Level, 3);
    EXPECT_TRUE(ends[0].ScoreAdded);
    EXPECT_TRUE(savedAtEnd[0]);
    // Ten more seconds give a repeated announcement time to show itself.
    game.RunFor(10.0);
    EXPECT_EQ(ends.size(), 1u) << "once a run";
}

TEST(GameControlRestart, RestartReloadsIntoAFreshRunWithoutTheStartScreen) {
    Tuning t = Quiet();
    t.scores = {{1, 200}};
    GameTestScene game(t);
    game.StartRun();
    game.Control().SetScore(900);
    game.Control().SetLevel(3);
    game.Control().CharacterDied();
    game.RunFor(4.1);
    ASSERT_TRUE(game.Find("RestartScreen").ActiveSelf());

    EventSystem::Current()->Click(game.Get<Button>("RestartScreen/RestartButton"));
    game.Frame();  // the reload happens at the end of this frame
    game.Frame();  // the new controller's first frame
    // Fetched anew, since the reload replaced the controller that the earlier calls went to.
    GameControl& fresh = game.Control();
    EXPECT_TRUE(fresh.InGame());
    EXPECT_EQ(fresh.Score(), 0);
    EXPECT_EQ(fresh.Level(), 1);
    EXPECT_FLOAT_EQ(fresh.SpeedFactor(), 5.0f);
    EXPECT_EQ(game.Dialogs().Count(), 0u);
    EXPECT_FALSE(game.Find("StartScreen").ActiveSelf());
    EXPECT_FALSE(game.Find("RestartScreen").ActiveSelf());
    EXPECT_TRUE(game.Find("RunDisplay").ActiveSelf());
    EXPECT_EQ(fresh.Display->HighScoreText->Text(), "High Score: 900") << "the new top score of the table";
    EXPECT_EQ(fresh.Display->ScoreText->Text(), "Score: 0");
}

// The reload brings the buttons back in their unmuted state, so the new run has to apply the mute
// again: one button hidden, the other shown.
TEST(GameControlRestart, MuteOfOneRunCarriesIntoTheNext) {
    GameTestScene game(Quiet());
    game.StartRun();
    game.Control().Mute();
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(game.Control().Display->MuteButton->Object().ActiveSelf());
    EXPECT_TRUE(game.Control().Display->UnmuteButton->Object().ActiveSelf());
    game.Control().Restart();
    game.Frames(2);
    GameControl& fresh = game.Control();
    EXPECT_FALSE(fresh.Display->MuteButton->Object().ActiveSelf());
    EXPECT_TRUE(fresh.Display->UnmuteButton->Object().ActiveSelf())
        << "the scene starts unmuted; the run mutes it";
    fresh.Unmute();
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(fresh.Display->MuteButton->Object().ActiveSelf());
    EXPECT_FALSE(fresh.Display->UnmuteButton->Object().ActiveSelf());
}

// A system pause is tried twice: before a run, where it must leave the time scale at 1, and during
// one, where it stops time with a scale of 0. The end of the system pause does not undo that.
TEST(GameControlPauseNotice, SystemPauseOnlyPausesARunAndResumingChangesNothing) {
    GameTestScene game(Quiet());
    game.Frame();
    Application::NotifyPause(true);
    EXPECT_FALSE(game.Control().IsPaused()) << "no run in progress";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Application::NotifyPause(false);

    game.StartRun();
    Application::NotifyPause(true);
    EXPECT_TRUE(game.Control().IsPaused());
    Application::NotifyPause(false);
    game.RunFor(1.0);
    EXPECT_TRUE(game.Control().IsPaused()) << "the player resumes, not the system";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST(GameControlHelp, HelpScreenPausesAndClosingItDoesNotResume) {
    GameTestScene game(Quiet());
    game.StartRun();
    GameControl& c = game.Control();
    c.OpenHelpScreen();
    EXPECT_TRUE(c.IsPaused());
    EXPECT_EQ(game.Dialogs().Top(), c.Screens->Screen(GameScreen::Help));
    // Popping the dialog hides the screen, but nothing on that path resumes the run.
    game.Dialogs().Pop();  // its done button
    EXPECT_TRUE(c.IsPaused());
    EXPECT_FALSE(c.Screens->Screen(GameScreen::Help)->ActiveSelf());

    // Already paused: stays paused (a toggle would have resumed it).
    c.OpenHelpScreen();
    EXPECT_TRUE(c.IsPaused());
    EXPECT_TRUE(c.Screens->Screen(GameScreen::Help)->ActiveSelf());
}

// In the editor Quit neither ends the run nor asks the program to stop. That case comes first
// because the run must still be there for the second call to end.
TEST(GameControlQuit, QuitEndsTheRunAndTheProgramButNotInTheEditor) {
    GameTestScene game(Quiet());
    game.StartRun();
    Application::SetEditor(true);
    game.Control().Quit();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(game.Control().InGame());
    Application::SetEditor(false);
    game.Control().Quit();
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_FALSE(game.Control().InGame());
}
