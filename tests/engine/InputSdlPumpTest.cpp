/*
 * Puts hand-made SDL events into SDL's own queue and checks what Input and the pump's callbacks
 * make of them. A test pushes events, runs one Frame, then reads Input's static state or the
 * fixture fields that the callbacks filled. Mouse events carry pixels counted from the top and
 * finger events carry fractions of the screen, while Input answers in pixels counted from the
 * bottom, so the expected positions depend on the 800 x 600 set beforehand.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"
#include "engine/render/Screen.h"

using namespace ZEngine;

namespace {

class InputSdlPump : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left in the queue before the test would otherwise be counted in its first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Screen::SetSize(800, 600);
        SdlEventPump::Callbacks callbacks;
        callbacks.quit = [this] { ++quits; };
        callbacks.windowResized = [this](int w, int h) {
            resized = {static_cast<float>(w), static_cast<float>(h)};
        };
        callbacks.focusChanged = [this](bool f) { focus.push_back(f); };
        callbacks.backgroundChanged = [this](bool b) { background.push_back(b); };
        SdlEventPump::SetCallbacks(std::move(callbacks));
    }
    void TearDown() override {
        // The callbacks capture this fixture, so they are replaced before it is destroyed.
        SdlEventPump::SetCallbacks({});
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // BeginFrame ends the previous frame's edges and Pump then applies the new events at once; in
    // the other order a press would be over before the test could read it.
    static void Frame() {
        Input::BeginFrame();
        SdlEventPump::Pump();
    }

    int quits = 0;
    Vec2 resized;
    std::vector<bool> focus, background;
};

}  // namespace

TEST_F(InputSdlPump, MouseComesInWithTheOriginAtTheBottom) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;  // 50 px from the top of a 600 px screen
    Push(e);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{100, 550}));

    // The mouse events SDL makes up from touches are ignored: touches come as touches.
    e.type = SDL_MOUSEBUTTONUP;
    // Were this release counted, button 0 would come up; it stays held from the real press.
    e.button.which = SDL_TOUCH_MOUSEID;
    Push(e);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputSdlPump, TouchesAreTouchesAndThePrimaryPointer) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    Push(e);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // x is 0.25 * 800 = 200, and y is 600 - 0.25 * 600 = 450.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{200, 450}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    e.type = SDL_FINGERUP;
    Push(e);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputSdlPump, KeysTextAndSystemNotices) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_p;
    Push(e);
    e.key.keysym.sym = SDLK_q;  // not one of the game's keys
    Push(e);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "7");
    Push(text);
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    w.window.data1 = 640;
    w.window.data2 = 480;
    // Push takes a copy, so the same struct can be changed and pushed again.
    Push(w);
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(w);
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(w);
    SDL_Event app{};
    app.type = SDL_APP_WILLENTERBACKGROUND;
    Push(app);
    app.type = SDL_APP_DIDENTERFOREGROUND;
    Push(app);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::P));
    EXPECT_EQ(Input::TextTyped(), "7");
    EXPECT_EQ(resized, (Vec2{640, 480}));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(background, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
}
