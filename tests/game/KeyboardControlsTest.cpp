#include <gtest/gtest.h>

#include <string>

#include "RealGameScene.h"
#include "engine/input/Input.h"
#include "screens/Start.h"

using namespace ZEngine;

namespace {

struct KeyboardScene : ::testing::Test {
    gametest::RealGameScene scene{gametest::ProcessDataDir("zandoro-keys-")};
    void SetUp() override { scene.Frames(2); }
    void Frames(int n) { scene.Frames(n); }
    // A key goes down in the next frame; the controls react in that frame.
    void Press(Key key) {
        Input::InjectKey(key);
        Frames(2);
    }
    bool Shown(const char* path) { return scene.Shown(path); }
};

}  // namespace

TEST_F(KeyboardScene, EscapeWalksBackThroughTheScreensAndQuitsFromTheStartScreen) {
    ASSERT_TRUE(Shown("StartScreen"));
    scene.Control().Dialogs->Push(scene.Control().HelpScreen);
    scene.Control().Dialogs->Push(scene.Control().AboutScreen);
    Press(Key::Escape);
    EXPECT_TRUE(Shown("HelpScreen"));
    EXPECT_FALSE(Shown("AboutScreen"));
    Press(Key::Escape);
    EXPECT_TRUE(Shown("StartScreen"));
    EXPECT_FALSE(Application::QuitRequested());
    Press(Key::Escape);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(KeyboardScene, PPausesAndResumesARunAndMMutesAndUnmutes) {
    Press(Key::P);  // no run yet: nothing to pause
    EXPECT_FALSE(scene.Control().IsPaused());
    scene.Control().StartScreen->GetComponent<Start>()->OnPlayClicked();
    Frames(1);
    Press(Key::P);
    EXPECT_TRUE(scene.Control().IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Press(Key::P);
    EXPECT_FALSE(scene.Control().IsPaused());
    Press(Key::M);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_TRUE(Shown("RunDisplay/UnmuteButton"));
    Press(Key::M);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(Shown("RunDisplay/MuteButton"));
}

TEST_F(KeyboardScene, SpaceJumpsDuringARunOnly) {
    Press(Key::Space);  // on the start screen: no jump
    EXPECT_FALSE(scene.Control().Character->IsJumping());
    scene.Control().StartScreen->GetComponent<Start>()->OnPlayClicked();
    Frames(30);
    Press(Key::Space);
    Frames(2);
    EXPECT_TRUE(scene.Control().Character->IsJumping());
}
