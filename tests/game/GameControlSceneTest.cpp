#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RealGameScene.h"

using namespace ZEngine;

namespace {
using RealScene = gametest::RealGameScene;
std::string DataDir() { return gametest::ProcessDataDir("zandoro-real-scene-"); }
}  // namespace

// The controller checks none of its references: the scene must set every one.
TEST(GameControlInTheGameScene, EveryReferenceIsSet) {
    RealScene scene(DataDir());
    const GameControl& c = scene.Control();
    const std::vector<std::pair<const char*, const void*>> references = {
        {"Character", c.Character},
        {"Lettuces", c.Lettuces},
        {"Tomatoes", c.Tomatoes},
        {"Peppers", c.Peppers},
        {"HotSauces", c.HotSauces},
        {"Cheeses", c.Cheeses},
        {"Tacos", c.Tacos},
        {"TacoTimeTacos", c.TacoTimeTacos},
        {"Walls", c.Walls},
        {"WallTacos", c.WallTacos},
        {"ScoreTexts", c.ScoreTexts},
        {"AboutScreen", c.AboutScreen},
        {"HelpScreen", c.HelpScreen},
        {"RestartScreen", c.RestartScreen},
        {"StartScreen", c.StartScreen},
        {"TwitterScreen", c.TwitterScreen},
        {"RunDisplay", c.RunDisplay},
        {"ScoreCanvas", c.ScoreCanvas},
        {"ScoreText", c.ScoreText},
        {"LevelText", c.LevelText},
        {"HighScoreText", c.HighScoreText},
        {"InTacoTimeText", c.InTacoTimeText},
        {"NewHighScoreText", c.NewHighScoreText},
        {"NewLevelText", c.NewLevelText},
        {"MuteButton", c.MuteButton},
        {"UnmuteButton", c.UnmuteButton},
        {"PauseButton", c.PauseButton},
        {"PlayButton", c.PlayButton},
        {"BackgroundMusic", c.BackgroundMusic},
        {"MexicanHatDance", c.MexicanHatDance},
        {"ScoreSound", c.ScoreSound},
        {"ExplosionSound", c.ExplosionSound},
        {"Confusion", c.Confusion},
        {"Dust", c.Dust},
        {"Explosion", c.Explosion},
        {"Tell", c.Tell},
    };
    for (const auto& [name, pointer] : references) EXPECT_NE(pointer, nullptr) << name;
    const std::vector<std::pair<const char*, const RandomAudioSourceSet*>> sets = {
        {"DieSounds", &c.DieSounds},     {"HighScoreSounds", &c.HighScoreSounds},
        {"JumpSounds", &c.JumpSounds},   {"NewLevelSounds", &c.NewLevelSounds},
        {"StartSounds", &c.StartSounds}, {"TacoTimeSounds", &c.TacoTimeSounds},
    };
    for (const auto& [name, set] : sets) {
        EXPECT_NE(set->Source, nullptr) << name;
        EXPECT_FALSE(set->Items.empty()) << name;
    }
    ASSERT_NE(c.HighScoreText, nullptr);
    EXPECT_NE(c.HighScoreText->Object().GetComponent<Blinking>(), nullptr) << "the high-score label blinks";
    ASSERT_NE(c.RestartScreen, nullptr);
    EXPECT_NE(c.RestartScreen->GetComponent<Restart>(), nullptr);
    ASSERT_NE(c.Tell, nullptr);
    EXPECT_NE(c.Tell->Object().GetComponent<ScrollingObject>(), nullptr);
}

TEST(GameControlInTheGameScene, StartScreenRunDeathGameOverAndRestart) {
    RealScene scene(DataDir());
    scene.RunFor(0.5);
    ASSERT_EQ(scene.Control().Dialogs->Top(), scene.Control().StartScreen);
    EXPECT_FALSE(scene.Control().RunDisplay->ActiveSelf());
    auto* play = scene.engine->GetScene().Find("StartScreen/PlayButton");
    ASSERT_NE(play, nullptr);
    EventSystem::Current()->Click(*play->GetComponent<Button>());
    scene.RunFor(1.0);
    GameControl& c = scene.Control();
    ASSERT_TRUE(c.InGame());
    // Nobody jumps: the first wall ends the run.
    int frames = 0;
    while (c.InGame() && frames++ < 60 * 60) scene.engine->Frame(Engine::HeadlessFrame);
    ASSERT_FALSE(c.InGame()) << "no wall came within a minute";
    scene.RunFor(4.1);
    EXPECT_EQ(scene.Control().Dialogs->Top(), c.RestartScreen);
    EXPECT_TRUE(c.Dust->ActiveSelf());
    EXPECT_TRUE(c.Confusion->ActiveSelf());

    c.Restart();
    scene.RunFor(0.5);
    EXPECT_TRUE(scene.Control().InGame()) << "a restart begins the next run at once";
    EXPECT_EQ(scene.Control().Dialogs->Count(), 0u);
    EXPECT_FALSE(scene.Control().StartScreen->ActiveSelf());
}

// A game left with its screens open and a run begun is no concern of the next engine: it starts
// on its start screen with a stack of one, as a new program does.
TEST(GameControlInTheGameScene, ANewEngineStartsAfreshWhateverTheLastOneLeft) {
    {
        RealScene scene(DataDir());
        scene.RunFor(0.2);
        scene.Control().Dialogs->Clear();
        scene.Control().BeginGame();
        scene.Control().OpenHelpScreen();
        scene.Control().Mute();
        scene.RunFor(0.2);
        ASSERT_TRUE(scene.Shown("HelpScreen"));
    }
    RealScene scene(DataDir());
    scene.RunFor(0.2);
    EXPECT_FALSE(scene.Control().InGame());
    EXPECT_EQ(scene.Control().Dialogs->Count(), 1u);
    EXPECT_EQ(scene.Control().Dialogs->Top(), scene.Control().StartScreen);
    EXPECT_FALSE(scene.Shown("HelpScreen"));
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the help screen paused the last one";
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(AudioListener::IsPaused());
}
