/*
 * Runs the controller in the scene the game itself builds, and checks how its parts are wired
 * before playing on it. FirstMissing reports the first part that is not set; the later tests go
 * from the start screen through a death to the restart, and from one engine to the next. A reload
 * replaces the controller, so after Restart the test asks the scene for Control() again instead of
 * using its older reference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RealGameScene.h"

using namespace ZEngine;

namespace {
using RealScene = gametest::RealGameScene;
std::string DataDir() { return gametest::ProcessDataDir("zandoro-real-scene-"); }
}  // namespace

// The game's builder leaves nothing out, and the check it makes of itself names whatever part
// is missing, wherever it sits: in the controller, its display, its screens, pools or sounds.
TEST(GameControlInTheGameScene, TheBuiltSceneIsWholeAndAMissingPartIsNamed) {
    RealScene scene(DataDir());
    GameControl& c = scene.Control();
    const auto& commands = *c.Object().GetComponent<RunCommands>();
    EXPECT_EQ(c.FirstMissing(), nullptr);
    EXPECT_EQ(commands.FirstMissing(), nullptr);

    // Each case takes one part out (false) and puts it back (true).
    struct Case {
        const char* name;
        std::function<void(bool)> present;
    };
    RunDisplay& display = *c.Display;
    ScreenFlow& screens = *c.Screens;
    // Each lambda copies the part's pointer when the table is built. By the time the part is to be
    // put back the field itself is null, so the copy is what restores it.
    const Case cases[] = {
        {"Runner", [&c, part = c.Runner](bool on) { c.Runner = on ? part : nullptr; }},
        {"Tell", [&c, part = c.Tell](bool on) { c.Tell = on ? part : nullptr; }},
        {"PlayButton",
         [&display, part = display.PlayButton](bool on) { display.PlayButton = on ? part : nullptr; }},
        {"HighScoreBlink", [&display, part = display.HighScoreBlink](
                               bool on) { display.HighScoreBlink = on ? part : nullptr; }},
        {"Dialogs", [&screens, part = screens.Dialogs](bool on) { screens.Dialogs = on ? part : nullptr; }},
        {"TacoTimeSounds", [&c, part = c.Sounds.TacoTimeSounds.Source](
                               bool on) { c.Sounds.TacoTimeSounds.Source = on ? part : nullptr; }},
    };
    for (const Case& k : cases) {
        k.present(false);
        const char* missing = c.FirstMissing();
        EXPECT_STREQ(missing ? missing : "(nothing)", k.name);
        // Has to come before the next case: FirstMissing stops at the first gap, so a part still
        // left out could hide the next one.
        k.present(true);
    }
    EXPECT_EQ(c.FirstMissing(), nullptr) << "every part put back";
}

TEST(GameControlInTheGameScene, EverySoundSetHasClipsAndTheLabelsTheirParts) {
    RealScene scene(DataDir());
    const GameControl& c = scene.Control();
    const std::vector<std::pair<const char*, const RandomAudioSourceSet*>> sets = {
        {"DieSounds", &c.Sounds.DieSounds},     {"HighScoreSounds", &c.Sounds.HighScoreSounds},
        {"JumpSounds", &c.Sounds.JumpSounds},   {"NewLevelSounds", &c.Sounds.NewLevelSounds},
        {"StartSounds", &c.Sounds.StartSounds}, {"TacoTimeSounds", &c.Sounds.TacoTimeSounds},
    };
    // Expectations, not assertions, so one faulty set does not keep the others from being checked.
    for (const auto& [name, set] : sets) {
        EXPECT_NE(set->Source, nullptr) << name;
        EXPECT_FALSE(set->Items.empty()) << name;
    }
    ASSERT_NE(c.Display->HighScoreText, nullptr);
    EXPECT_NE(c.Display->HighScoreText->Object().GetComponent<Blinking>(), nullptr)
        << "the high-score label blinks";
    ASSERT_NE(c.Screens->Screen(GameScreen::GameOver), nullptr);
    EXPECT_NE(c.Screens->Screen(GameScreen::GameOver)->GetComponent<Restart>(), nullptr);
    ASSERT_NE(c.Tell, nullptr);
    EXPECT_NE(c.Tell->Object().GetComponent<ScrollingObject>(), nullptr);
}

TEST(GameControlInTheGameScene, StartScreenRunDeathGameOverAndRestart) {
    RealScene scene(DataDir());
    scene.RunFor(0.5);
    ASSERT_EQ(scene.Control().Screens->Dialogs->Top(), scene.Control().Screens->Screen(GameScreen::Start));
    EXPECT_FALSE((&scene.Control().Display->Object())->ActiveSelf());
    auto* play = scene.engine->GetScene().Find("StartScreen/PlayButton");
    ASSERT_NE(play, nullptr);
    // Goes through the event system as a player's press does, so the button's link to the start of
    // a run is tested too.
    EventSystem::Current()->Click(*play->GetComponent<Button>());
    scene.RunFor(1.0);
    GameControl& c = scene.Control();
    ASSERT_TRUE(c.InGame());
    // Nobody jumps: the first wall ends the run.
    int frames = 0;
    while (c.InGame() && frames++ < 60 * 60) scene.engine->Frame(Engine::HeadlessFrame);
    // The loop stops at a death or after 3600 frames, a minute at 60 frames a second; this tells
    // the two apart.
    ASSERT_FALSE(c.InGame()) << "no wall came within a minute";
    scene.RunFor(4.1);
    EXPECT_EQ(scene.Control().Screens->Dialogs->Top(), c.Screens->Screen(GameScreen::GameOver));
    EXPECT_TRUE(c.Dust->ActiveSelf());
    EXPECT_TRUE(c.Confusion->ActiveSelf());

    c.Restart();
    scene.RunFor(0.5);
    EXPECT_TRUE(scene.Control().InGame()) << "a restart begins the next run at once";
    EXPECT_EQ(scene.Control().Screens->Dialogs->Count(), 0u);
    EXPECT_FALSE(scene.Control().Screens->Screen(GameScreen::Start)->ActiveSelf());
}

// A game left with its screens open and a run begun is no concern of the next engine: it starts
// on its start screen with a stack of one, as a new program does.
TEST(GameControlInTheGameScene, ANewEngineStartsAfreshWhateverTheLastOneLeft) {
    {
        // The inner scope destroys the first engine before the second one is built.
        RealScene scene(DataDir());
        scene.RunFor(0.2);
        // BeginGame is called without the play button, so the start screen is taken off the stack
        // by hand.
        scene.Control().Screens->Dialogs->Clear();
        scene.Control().BeginGame();
        scene.Control().OpenHelpScreen();
        scene.Control().Mute();
        scene.RunFor(0.2);
        // Shows that the first engine really ends with a screen open; without that the checks on
        // the second would prove little.
        ASSERT_TRUE(scene.Shown("HelpScreen"));
    }
    RealScene scene(DataDir());
    scene.RunFor(0.2);
    EXPECT_FALSE(scene.Control().InGame());
    EXPECT_EQ(scene.Control().Screens->Dialogs->Count(), 1u);
    EXPECT_EQ(scene.Control().Screens->Dialogs->Top(), scene.Control().Screens->Screen(GameScreen::Start));
    EXPECT_FALSE(scene.Shown("HelpScreen"));
    // The time scale and the volume are reached through static calls, not through the scene, so
    // they would stay at 0 if nothing set them back between the two engines.
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the help screen paused the last one";
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(AudioListener::IsPaused());
}
