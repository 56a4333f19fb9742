/*
 * Injects keys and taps into the game's scene and checks what they do to the focus, the screens,
 * the run, the sound and the pointer. The fixture runs two frames before each test, and its
 * helpers pair an injection with the frames it needs to take effect. Some tests go through the
 * real keys; others call a handler or push a screen directly to reach their starting point. Pause,
 * focus, mute and the quit request are then read back from the engine and the controller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RealGameScene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "gamescene/PausedOverlay.h"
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
        // These two frames are used up before the caller can look, so tests that count frames to a
        // jump inject the key themselves.
        Frames(2);
    }
    bool Shown(const char* path) { return scene.Shown(path); }
    Button* Focused() { return EventSystem::Current()->FocusedButton(); }
    Button* ButtonAt(const char* path) { return scene.engine->GetScene().Find(path)->GetComponent<Button>(); }
    Vec2 CentreOf(const char* path) { return ButtonAt(path)->ScreenRectangle().Center(); }
    void Play() {
        // Calls the button's handler directly, so no key or tap is left over that could also count
        // as a jump.
        scene.Control().StartScreen->GetComponent<Start>()->OnPlayClicked();
        Frames(30);
    }
    // Frames from the one in which `press` is injected to the first in which the character is
    // airborne, at most 30.
    int FramesToJump(const std::function<void()>& press) {
        press();
        for (int frames = 1; frames <= 30; ++frames) {
            Frames(1);
            if (scene.Control().Character->IsJumping()) return frames;
        }
        // Not a frame count, so a caller has to rule it out before comparing two results.
        return -1;
    }
};

// Adds a key as the parameter: each test of this fixture runs once for Return and once for Space,
// on a fresh scene.
struct KeyboardMainButton : KeyboardScene, ::testing::WithParamInterface<Key> {};

}  // namespace

TEST_P(KeyboardMainButton, PlaysFromTheStartScreenAndPlaysAgainFromTheGameOverScreen) {
    ASSERT_TRUE(Shown("StartScreen"));
    Press(GetParam());
    EXPECT_TRUE(scene.Control().InGame());
    EXPECT_FALSE(Shown("StartScreen"));
    EXPECT_FALSE(scene.Control().Character->IsJumping()) << "the key that plays is no jump";

    // Imitates a game over without dying: the restart screen goes on top and the controller leaves
    // the run.
    scene.Control().Dialogs->Push(scene.Control().RestartScreen);
    scene.Control().SetInGame(false);
    Frames(1);
    Press(GetParam());
    Frames(1);  // the reload
    EXPECT_FALSE(Shown("RestartScreen"));
    EXPECT_TRUE(scene.Control().InGame()) << "a new run, without the start screen";
}

// The function gives each instance a readable suffix; gtest would number them otherwise.
INSTANTIATE_TEST_SUITE_P(ReturnAndSpace, KeyboardMainButton, ::testing::Values(Key::Return, Key::Space),
                         [](const auto& info) { return info.param == Key::Return ? "Return" : "Space"; });

// Tab follows a fixed ring, Play, Help, Daily, About and back to Play, while the arrows go by
// position and stop at the edge. Both move the same focus, so the walk can switch from one to the
// other.
TEST_F(KeyboardScene, TabAndArrowsMoveAVisibleFocusThatReturnPresses) {
    Press(Key::Tab);
    ASSERT_EQ(Focused(), ButtonAt("StartScreen/PlayButton")) << "the main button first";
    EXPECT_TRUE(Focused()->Focused()) << "drawn framed";
    Press(Key::Tab);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/HelpButton"));
    Press(Key::Tab);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/DailyButton"));
    Press(Key::Tab);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/AboutButton"));
    EXPECT_FALSE(ButtonAt("StartScreen/HelpButton")->Focused()) << "one framed button";
    Press(Key::Tab);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/PlayButton")) << "from the last back to the first";

    Press(Key::Down);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/DailyButton")) << "the one under Play";
    Press(Key::Right);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/AboutButton"));
    Press(Key::Right);  // nothing further right
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/AboutButton"));
    Press(Key::Return);
    ASSERT_TRUE(Shown("AboutScreen"));
    Press(Key::Space);  // no focus on this screen yet: its main button, OK
    ASSERT_TRUE(Shown("StartScreen"));
    // Drops whatever focus the closed screen left behind, so that the next arrow has no button to
    // start from. It then counts from Play, and down lands on Daily.
    EventSystem::Current()->SetButtonFocus(nullptr);
    Press(Key::Down);  // the first arrow moves on from the main button
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/DailyButton"));
    Press(Key::Left);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/HelpButton"));
    Press(Key::Return);
    ASSERT_TRUE(Shown("HelpScreen"));
    Press(Key::Return);  // Done
    EXPECT_TRUE(Shown("StartScreen"));
    EXPECT_FALSE(Shown("AboutScreen"));
    // Return has pressed About, Help and Done on the way, and none of these presses may have
    // reached Play, the main button underneath.
    EXPECT_FALSE(scene.Control().InGame());
}

TEST_F(KeyboardScene, ASelfPausedRunSaysPausedAndGoesOnWithReturnPOrItsPlayButton) {
    Play();
    // Three ways to resume, each run against the same game. Click acts without injected input, so
    // that way runs its one frame itself.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"return", [&] { Press(Key::Return); }},
        {"p", [&] { Press(Key::P); }},
        {"play button", [&] {
             EventSystem::Current()->Click(*ButtonAt("RunDisplay/PlayButton"));
             Frames(1);
         }},
    };
    // Each round needs a running game, which the round before leaves behind by resuming; Play is
    // therefore called only once.
    for (const auto& [name, goOn] : ways) {
        Application::NotifyPause(true);  // the window lost the focus
        Frames(1);
        ASSERT_TRUE(scene.Control().IsPaused()) << name;
        ASSERT_TRUE(Shown("RunDisplay/PausedOverlay")) << name;
        EXPECT_EQ(scene.engine->GetScene().Find("RunDisplay/PausedOverlay/Title")->GetComponent<Label>()->Text(), "Paused");
        Application::NotifyPause(false);  // coming back changes nothing
        Frames(3);
        EXPECT_TRUE(scene.Control().IsPaused()) << name;
        goOn();
        EXPECT_FALSE(scene.Control().IsPaused()) << name;
        EXPECT_FALSE(Shown("RunDisplay/PausedOverlay")) << name;
        Frames(2);
    }
}

TEST_F(KeyboardScene, ATapOnThePausedOverlayGoesOnAfterItsGuardAndIsNoJump) {
    Play();
    Press(Key::Escape);
    ASSERT_TRUE(Shown("RunDisplay/PausedOverlay"));
    const Vec2 middle{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    Input::InjectTap(middle);  // at once: the guard holds it back
    Frames(2);
    EXPECT_TRUE(scene.Control().IsPaused());
    // A paused run has a time scale of 0, as the test of P shows, so the guard has to run out on
    // unscaled time.
    scene.RunFor(PausedOverlay::GuardSeconds);
    Input::InjectTap(middle);
    Frames(2);
    EXPECT_FALSE(scene.Control().IsPaused());
    EXPECT_FALSE(Shown("RunDisplay/PausedOverlay"));
    // Leaves time for a late jump to show, since the tap might be handled some frames after the
    // resume.
    Frames(10);
    EXPECT_FALSE(scene.Control().Character->IsJumping()) << "the tap that resumed is not a jump";
}

TEST_F(KeyboardScene, AScreenOverAPausedRunHidesTheOverlay) {
    Play();
    // Opening help is what pauses the run: nothing else in this test does. The overlay needs both
    // a paused run and no other screen above it, so it stays hidden until help closes.
    scene.Control().OpenHelpScreen();
    Frames(1);
    EXPECT_FALSE(Shown("RunDisplay/PausedOverlay"));
    Press(Key::Return);  // Done
    ASSERT_FALSE(Shown("HelpScreen"));
    EXPECT_TRUE(scene.Control().IsPaused()) << "closing help does not resume";
    EXPECT_TRUE(Shown("RunDisplay/PausedOverlay"));
}

// The tap that presses Play arrives whole in one frame, with the run starting from it. Twenty
// frames later the character must still be on the ground, or the same tap was used twice.
TEST_F(KeyboardScene, APlayTapWhosePressAndReleaseShareAFrameOnlyStartsTheRun) {
    Input::InjectTap(CentreOf("StartScreen/PlayButton"));
    Frames(20);
    ASSERT_TRUE(scene.Control().InGame());
    EXPECT_FALSE(scene.Control().Character->IsJumping());
}

TEST_F(KeyboardScene, SpaceAndUpJumpInTheSameFrameAsATap) {
    // Set before Play, so that it already holds when the run begins.
    scene.Control().Walls->SpawnTimeFactor = 0.0f;  // nothing to die on between the jumps
    Play();
    const Vec2 sky{Screen::Width() * 0.3f, Screen::Height() * 0.5f};
    const int byTap = FramesToJump([&] { Input::InjectTap(sky); });
    // Rules out -1, which would let keys that never jump match a tap that never jumps.
    ASSERT_GT(byTap, 0);
    // Both keys are measured against the one count taken from the tap, each after the character
    // has landed again.
    for (Key key : {Key::Space, Key::Up}) {
        scene.RunFor(2.0);  // down again
        ASSERT_FALSE(scene.Control().Character->IsJumping());
        EXPECT_EQ(FramesToJump([&] { Input::InjectKey(key); }), byTap);
    }
}

// Each escape takes one screen off the top: About goes first, then Help. The third press finds
// only the start screen and asks to quit, which the check just before it shows had not happened
// yet.
TEST_F(KeyboardScene, EscapeWalksBackThroughTheScreensAndQuitsFromTheStartScreenOnTheDesktop) {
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
    // The pause stops the game's clock and does not merely set a flag.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Press(Key::P);
    EXPECT_FALSE(scene.Control().IsPaused());
    Press(Key::M);
    // Muting works on the listener, so it silences all sources at once. The display swaps its two
    // buttons to offer the opposite action.
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_TRUE(Shown("RunDisplay/UnmuteButton"));
    Press(Key::M);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(Shown("RunDisplay/MuteButton"));
}

TEST_F(KeyboardScene, SpaceJumpsDuringARunOnly) {
    // Space also presses Play here, as KeyboardMainButton shows, so one press must not both start
    // the run and jump.
    Press(Key::Space);  // on the start screen: no jump
    EXPECT_FALSE(scene.Control().Character->IsJumping());
    scene.Control().StartScreen->GetComponent<Start>()->OnPlayClicked();
    Frames(30);
    Press(Key::Space);
    Frames(2);
    EXPECT_TRUE(scene.Control().Character->IsJumping());
}

// Follows the request through start screen, run, pause, run again and game over, so that it has to
// change in both directions and not just once.
TEST_F(KeyboardScene, ThePointerIsAskedHiddenOnlyWhileARunGoesOn) {
    EXPECT_FALSE(Screen::PointerHiddenInFullscreen()) << "start screen";
    Play();
    EXPECT_TRUE(Screen::PointerHiddenInFullscreen()) << "running";
    Press(Key::P);
    EXPECT_FALSE(Screen::PointerHiddenInFullscreen()) << "paused";
    Press(Key::P);
    EXPECT_TRUE(Screen::PointerHiddenInFullscreen());
    scene.Control().Dialogs->Push(scene.Control().RestartScreen);
    scene.Control().SetInGame(false);
    Frames(1);
    EXPECT_FALSE(Screen::PointerHiddenInFullscreen()) << "game over";
}
