#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <vector>

#include "UiTestScene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigation.h"

using namespace ZEngine;

namespace {

using FocusNavigation::Direction;

// The start screen's shape: one wide button on top, two side by side below it.
struct FocusScene : ::testing::Test {
    UiTestScene ui;
    Button& play = ui.Add<Button>("Play", {600, 400}, {320, 96});
    Button& help = ui.Add<Button>("Help", {470, 260}, {280, 80});
    Button& about = ui.Add<Button>("About", {810, 262}, {280, 80});
    std::vector<Button*> Candidates() { return FocusNavigation::Candidates(*ui.canvasObject); }
};

}  // namespace

TEST_F(FocusScene, CandidatesComeInReadingOrderAndTheFocusStartsNearestTheMiddle) {
    EXPECT_EQ(Candidates(), (std::vector<Button*>{&play, &help, &about}));
    EXPECT_EQ(FocusNavigation::Next(Candidates(), nullptr, Direction::Up), &play);
    // A row of three with the main one in the middle: not the first in reading order.
    UiTestScene row;
    Button& left = row.Add<Button>("Left", {340, 90}, {220, 84});
    Button& middle = row.Add<Button>("Middle", {640, 90}, {320, 84});
    row.Add<Button>("Right", {940, 90}, {220, 84});
    const auto rowCandidates = FocusNavigation::Candidates(*row.canvasObject);
    EXPECT_EQ(rowCandidates.front(), &left);
    EXPECT_EQ(FocusNavigation::First(rowCandidates), &middle);
    EXPECT_EQ(FocusNavigation::First({}), nullptr);
}

TEST_F(FocusScene, MovesGoToTheNearestButtonThatWay) {
    const struct {
        Button* from;
        Direction direction;
        Button* to;  // nullptr: nothing that way, the focus stays
    } cases[] = {
        {&play, Direction::Down, &help},  // the one less far to the side
        {&play, Direction::Right, &about}, {&help, Direction::Right, &about},
        {&about, Direction::Left, &help},  {&about, Direction::Up, &play},
        {&help, Direction::Up, &play},     {&play, Direction::Up, nullptr},
        {&play, Direction::Left, &help},   {&help, Direction::Down, nullptr},
        {&help, Direction::Left, nullptr},
    };
    const auto candidates = Candidates();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from->Object().Name() + " " + std::to_string(static_cast<int>(c.direction)));
        EXPECT_EQ(FocusNavigation::Next(candidates, c.from, c.direction), c.to);
    }
}

TEST_F(FocusScene, HiddenAndDisabledButtonsTakeNoFocus) {
    help.Object().SetActive(false);
    about.SetInteractable(false);
    EXPECT_EQ(Candidates(), (std::vector<Button*>{&play}));
    EXPECT_EQ(FocusNavigation::Next(Candidates(), &play, Direction::Down), nullptr);
    ui.events->SetButtonFocus(&about);
    EXPECT_EQ(ui.events->FocusedButton(), nullptr);  // not usable, so not offered
    EXPECT_FALSE(ui.events->PressFocusedButton());
}

TEST_F(FocusScene, PressingTheFocusedButtonClicksItAndOnlyIt) {
    int plays = 0, helps = 0;
    play.OnClick([&] { ++plays; });
    help.OnClick([&] { ++helps; });
    ui.events->SetButtonFocus(&help);
    EXPECT_TRUE(help.Focused());
    ui.events->SetButtonFocus(&play);
    EXPECT_FALSE(help.Focused());
    EXPECT_TRUE(ui.events->PressFocusedButton());
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(helps, 0);
}

// The frame sits just outside the button, so the pixel a few steps above its top edge tells.
TEST_F(FocusScene, TheFocusedButtonIsDrawnInsideAFrame) {
    auto renderer = Renderer::CreateOffscreen(1280, 720);
    const auto aboveHelp = [&] {
        renderer->Render(ui.scene);
        const std::string path = testing::TempDir() + "zandoro-focus-" + std::to_string(::getpid()) + ".png";
        renderer->Screenshot(path);
        SDL_Surface* loaded = IMG_Load(path.c_str());
        std::remove(path.c_str());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Help's top edge is at 300 from below, 420 from the top; look 6 px above it.
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + 414 * rgba->pitch + 470 * 4;
        const std::array<int, 3> rgb{p[0], p[1], p[2]};
        SDL_FreeSurface(rgba);
        return rgb;
    };
    const std::array<int, 3> plain = aboveHelp();
    ui.events->SetButtonFocus(&help);
    const std::array<int, 3> framed = aboveHelp();
    EXPECT_EQ(framed, (std::array<int, 3>{255, 219, 51}));
    EXPECT_NE(plain, framed);
    ui.events->SetButtonFocus(&play);
    EXPECT_EQ(aboveHelp(), plain);
}
