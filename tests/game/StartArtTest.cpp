// The run's icon buttons are not on the start screen, so their pictures wait until they are
// first shown: a run started at once, before the frames' idle time has drawn them, must still
// show them drawn.
#include <gtest/gtest.h>

#include "RealGameScene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/GameControl.h"
#include "gamescene/SceneArt.h"

using namespace ZEngine;
using gametest::RealGameScene;

namespace {
// A window on the tests' dummy video driver: it draws every frame.
EngineOptions Window() {
    EngineOptions options;
    options.width = 1280;
    options.height = 720;
    return options;
}
}  // namespace

TEST(StartArt, ARunStartedAtTheFirstFrameShowsItsButtonsDrawn) {
    RealGameScene scene(gametest::ProcessDataDir("zandoro-start-art-"), Window());
    const auto pause = SceneArt::IconPause(), mute = SceneArt::IconMute(), help = SceneArt::IconHelp();
    EXPECT_FALSE(pause->IsDrawn()) << "the scene's set-up draws no icon";
    // Play pressed as soon as the start screen is up, in the frames whose idle time draws the rest.
    scene.Frames(1);
    SceneObject* play = scene.engine->GetScene().Find("StartScreen/PlayButton");
    ASSERT_NE(play, nullptr);
    EventSystem::Current()->Click(*play->GetComponent<Button>());
    scene.Frames(2);
    GameControl& control = scene.Control();
    ASSERT_TRUE(control.InGame());
    ASSERT_TRUE(scene.Shown("RunDisplay/PauseButton"));
    EXPECT_TRUE(pause->IsDrawn());
    EXPECT_TRUE(mute->IsDrawn());
    EXPECT_TRUE(help->IsDrawn());
    // Drawn at the screen's detail, not blank.
    const SpriteImage& image = pause->Image();
    EXPECT_EQ(image.Detail(), SpriteImage::DrawingDetail());
    EXPECT_GT(image.GetPixel(24, 24).a, 0.0f);
    EXPECT_GT(image.GetPixel(15, 24).r, 0.9f) << "the pause glyph's left bar";
}
