/*
 * Drives the game with SDL virtual controllers and checks what a pad does on the start screen, in
 * a run, on the game over screen and when it is pulled out. The fixture starts the pad source,
 * plugs in one pad and runs frames until it is counted. Tests then set buttons and run frames
 * before they look at the focus, the screens or the character. The last tests compare a pad's jump
 * with a tap's and let two pads hold the same button.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "RealGameScene.h"
#include "engine/input/GamepadSource.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

using namespace ZEngine;

namespace {

// A pad made by SDL's virtual joystick, seen by the game as any plugged-in game controller.
class VirtualPad {
  public:
    VirtualPad() { Plug(); }
    ~VirtualPad() { Unplug(); }
    void Plug() {
        Index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        // A negative index means SDL could not attach the device; the handle then stays null,
        // which is what Ready reports.
        Joystick_ = Index_ >= 0 ? SDL_JoystickOpen(Index_) : nullptr;
    }
    void Unplug() {
        // Lets Unplug run twice: a test may pull the pad out itself, and the destructor calls it
        // again.
        if (!Joystick_) return;
        SDL_JoystickClose(Joystick_);
        SDL_JoystickDetachVirtual(Index_);
        Joystick_ = nullptr;
    }
    bool Ready() const { return Joystick_ != nullptr; }
    void Set(SDL_GameControllerButton button, bool down) {
        // The pad must be plugged in. SDL applies the new state at its next joystick update, so a
        // frame has to run before the game can see it.
        SDL_JoystickSetVirtualButton(Joystick_, button, down ? 1 : 0);
    }

  private:
    int Index_ = -1;
    SDL_Joystick* Joystick_ = nullptr;
};

struct GamepadScene : ::testing::Test {
    gametest::RealGameScene scene{gametest::ProcessDataDir("zandoro-pad-")};
    // Optional so that the pad can be made after the source has started and removed before it
    // stops; a plain member would live as long as the fixture.
    std::optional<VirtualPad> pad;

    void SetUp() override {
        ASSERT_TRUE(GamepadSource::Start());
        pad.emplace();
        ASSERT_TRUE(pad->Ready()) << SDL_GetError();
        scene.Frames(2);
        // The tests count on a single pad, so a different number stops them here rather than in a
        // later check.
        ASSERT_EQ(GamepadSource::Count(), 1);
    }
    void TearDown() override {
        pad.reset();
        // One frame between the unplugging and Stop gives the source the chance to notice that the
        // pad has gone.
        scene.Frames(1);
        GamepadSource::Stop();
    }
    // Press in one frame, release in the next, as a thumb does.
    void Press(SDL_GameControllerButton button) {
        pad->Set(button, true);
        scene.Frames(1);
        pad->Set(button, false);
        scene.Frames(1);
    }
    bool Shown(const char* path) { return scene.Shown(path); }
    Button* Focused() { return EventSystem::Current()->FocusedButton(); }
    Button* ButtonAt(const char* path) { return scene.engine->GetScene().Find(path)->GetComponent<Button>(); }
};

}  // namespace

TEST_F(GamepadScene, AOnTheStartScreenPlaysThenJumpsAndStartPausesAndResumes) {
    ASSERT_TRUE(Shown("StartScreen"));
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/PlayButton"));  // the pad's arrival focused it
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(scene.Control().InGame());
    EXPECT_FALSE(Shown("StartScreen"));
    // With no button focused during the run, the next A is free to be a jump instead of a click.
    EXPECT_EQ(Focused(), nullptr);
    scene.Frames(30);
    Press(SDL_CONTROLLER_BUTTON_A);
    // Press has already run two frames, so the jump has to show within four frames of the button
    // going down.
    scene.Frames(2);
    EXPECT_TRUE(CharacterOf(scene.Control())->IsJumping());
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(scene.Control().IsPaused());
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(scene.Control().IsPaused());
}

// The walk shows the layout: Play sits above a row of Help, Daily and About, from left to right. B
// closes the About screen and Back closes the Help screen.
TEST_F(GamepadScene, TheDpadWalksTheButtonsAndBOrBackClosesTheTopScreen) {
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/DailyButton")) << "straight below Play";
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/HelpButton"));
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/DailyButton"));
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/AboutButton"));
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // nothing further right: the focus stays
    EXPECT_EQ(Focused(), ButtonAt("StartScreen/AboutButton"));
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Shown("AboutScreen"));
    EXPECT_EQ(Focused(), ButtonAt("AboutScreen/OKButton"));
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Shown("StartScreen"));
    EXPECT_FALSE(Shown("AboutScreen"));

    // Down and then left leads from Play by way of Daily to Help, so this counts on the walk
    // starting from Play again once About has closed.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(Shown("HelpScreen"));
    Press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(Shown("StartScreen"));
    // B never quits; Back quits from the start screen, as escape does.
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Shown("StartScreen"));
    // Checked before Back is pressed, so that the request seen below can only come from Back.
    EXPECT_FALSE(Application::QuitRequested());
    Press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(GamepadScene, TheGameOverScreenOffersPlayingAgainFirst) {
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(scene.Control().InGame());
    // Pushes the screen by hand, so the test needs no collision; the frame after it lets the focus
    // move to the new top screen.
    scene.Control().Screens->Dialogs->Push(scene.Control().Screens->Screen(GameScreen::GameOver));
    scene.Frames(1);
    EXPECT_EQ(Focused(), ButtonAt("RestartScreen/RestartButton"));
}

TEST_F(GamepadScene, APadPulledOutMidRunLetsGoAndAnotherIsPickedUp) {
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(scene.Control().InGame());
    scene.Frames(30);
    pad->Set(SDL_CONTROLLER_BUTTON_A, true);  // held when it goes
    scene.Frames(1);
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    pad->Unplug();
    scene.Frames(1);
    EXPECT_EQ(GamepadSource::Count(), 0);
    // The button was never released on the pad, so the release has to come from the unplugging.
    // Otherwise A would stay held with no pad left to let it go.
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    scene.RunFor(1.0);
    // Losing the pad neither ends the run nor pauses it.
    EXPECT_TRUE(scene.Control().InGame());
    EXPECT_FALSE(scene.Control().IsPaused());

    pad->Plug();
    scene.Frames(2);
    EXPECT_EQ(GamepadSource::Count(), 1);
    // Start pausing the run shows that the new pad is really listened to, not just counted.
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(scene.Control().IsPaused());
}

TEST_F(GamepadScene, AJumpsInTheSameFrameAsATap) {
    scene.Control().Pools.Find(PoolSlot::Walls)->SpawnTimeFactor =
        0.0f;                        // nothing to die on between the jumps
    Press(SDL_CONTROLLER_BUTTON_A);  // Play
    ASSERT_TRUE(scene.Control().InGame());
    scene.Frames(30);
    // Counts frames from the press to the first one after which the character is jumping: 1 if the
    // very next frame does it, -1 if 30 frames pass without a jump.
    auto framesToJump = [&](const std::function<void()>& press) {
        press();
        for (int frames = 1; frames <= 30; ++frames) {
            scene.Frames(1);
            if (CharacterOf(scene.Control())->IsJumping()) return frames;
        }
        return -1;
    };
    const int byTap = framesToJump([] {
        Input::InjectTap({Screen::Width() * 0.3f, Screen::Height() * 0.5f});
    });
    // Without this check two failed jumps would both give -1 and compare as equal.
    ASSERT_GT(byTap, 0);
    // Time to land, so that the second count also starts from the ground.
    scene.RunFor(2.0);
    ASSERT_FALSE(CharacterOf(scene.Control())->IsJumping());
    // Uses Set and not Press, which would run two frames of its own before the counting starts.
    // The button is let go only after the count.
    const int byPad = framesToJump([&] { pad->Set(SDL_CONTROLLER_BUTTON_A, true); });
    pad->Set(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(byPad, byTap);
}

TEST_F(GamepadScene, OnePadLettingGoOrPulledOutLeavesTheOtherPadsButtonHeld) {
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(scene.Control().InGame());
    // Local to the test, so it is unplugged when the body ends, before TearDown stops the source.
    VirtualPad second;
    ASSERT_TRUE(second.Ready()) << SDL_GetError();
    scene.Frames(2);
    ASSERT_EQ(GamepadSource::Count(), 2);
    const struct {
        const char* name;
        void (*leave)(VirtualPad&);
    } cases[] = {
        {"lets go", [](VirtualPad& p) { p.Set(SDL_CONTROLLER_BUTTON_A, false); }},
        {"is pulled out", [](VirtualPad& p) { p.Unplug(); }},
    };
    for (const auto& other : cases) {
        SCOPED_TRACE(other.name);
        // Keeps the cases independent of their order: one placed after "is pulled out" would
        // otherwise start without the first pad.
        if (!pad->Ready()) pad->Plug();
        scene.Frames(2);
        second.Set(SDL_CONTROLLER_BUTTON_A, true);
        pad->Set(SDL_CONTROLLER_BUTTON_A, true);
        scene.Frames(1);
        ASSERT_TRUE(Input::GetPadButton(PadButton::A));
        other.leave(*pad);
        scene.Frames(1);
        EXPECT_TRUE(Input::GetPadButton(PadButton::A)) << "the second pad still holds it";
        // The first pad's leaving must not be reported as a release while the second still holds
        // the button; a false release here would be seen by whatever waits for one.
        EXPECT_FALSE(Input::GetPadButtonUp(PadButton::A));
        second.Set(SDL_CONTROLLER_BUTTON_A, false);
        scene.Frames(1);
        EXPECT_FALSE(Input::GetPadButton(PadButton::A)) << "let go by the last pad that held it";
    }
}
