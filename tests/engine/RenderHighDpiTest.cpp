#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowRenderer.h"

using namespace ZEngine;

// A desktop that scales by 2 gives the window twice as many pixels as it has units: the picture
// is drawn at the pixels, and the pointer, which SDL reports in units, is scaled up to them.

TEST(HighDpi, WindowPointsBecomePicturePixels) {
    const struct {
        int pictureW, pictureH, windowW, windowH;
        Vec2 window, screen;  // window: from the top-left in units; screen: from the bottom-left in pixels
    } cases[] = {
        {2560, 1440, 1280, 720, {0, 0}, {0, 1440}},
        {2560, 1440, 1280, 720, {640, 360}, {1280, 720}},
        {2560, 1440, 1280, 720, {1280, 720}, {2560, 0}},
        {1800, 1000, 1200, 800, {600, 200}, {900, 750}},             // 1.5 across, 1.25 down
        {1280, 720, 1280, 720, {100, 50}, {100, 670}},               // no scaling: units are pixels
        {1280, 720, 0, 0, {100, 50}, {100 * 1280, 720 - 50 * 720}},  // a window of no size counts as 1
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.pictureW, c.pictureH);
        EXPECT_EQ(Screen::FromWindow(c.window, c.windowW, c.windowH), c.screen)
            << c.pictureW << "x" << c.pictureH << " in " << c.windowW << "x" << c.windowH;
    }
}

class HighDpiWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        Renderer::WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.vsync = false;
        window = std::make_unique<WindowRenderer>(options);
    }
    void TearDown() override {
        window.reset();
        SDL_Quit();
    }
    std::unique_ptr<WindowRenderer> window;
};

TEST_F(HighDpiWindow, AsksForTheDisplaysPixelsAndDrawsAtTheRenderersOutputSize) {
    EXPECT_TRUE(SDL_GetWindowFlags(window->Window()) & SDL_WINDOW_ALLOW_HIGHDPI);
    int outW = 0, outH = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(SDL_GetRenderer(window->Window()), &outW, &outH), 0);
    EXPECT_EQ(window->Width(), outW);
    EXPECT_EQ(window->Height(), outH);
    EXPECT_EQ(Screen::Width(), outW);
    const std::string path = ::testing::TempDir() + "zandoro-hidpi-" + std::to_string(::getpid()) + ".png";
    window->Screenshot(path);
    SDL_Surface* shot = IMG_Load(path.c_str());
    std::remove(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, outW);
    EXPECT_EQ(shot->h, outH);
    SDL_FreeSurface(shot);
}

// The drawable is made twice the window's size the way a scaling desktop makes it: the picture
// has 1280 × 720 pixels for a 640 × 360 window. A click at the window's centre lands at the
// picture's centre, and one at its lower-right corner at the picture's.
TEST_F(HighDpiWindow, ClicksLandOnThePicturesPixels) {
    Screen::SetSize(1280, 720);
    const Uint32 id = SDL_GetWindowID(window->Window());
    const auto click = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        Input::BeginFrame();
        SdlEventPump::Pump();
        return Input::PointerEdges().empty() ? Vec2{-1, -1} : Input::PointerEdges().front().position;
    };
    EXPECT_EQ(click(320, 180), (Vec2{640, 360}));
    EXPECT_EQ(click(640, 360), (Vec2{1280, 0}));
    EXPECT_EQ(click(0, 0), (Vec2{0, 720}));
}
