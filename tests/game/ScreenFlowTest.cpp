#include <gtest/gtest.h>

#include "RealGameScene.h"

using namespace ZEngine;

namespace {
std::string DataDir() { return gametest::ProcessDataDir("zandoro-screen-flow-"); }
}  // namespace

// The player's close (escape, the pad's B) takes a screen's own way out where it has one, takes
// other screens off the stack, and leaves the start and game-over screens to their buttons.
TEST(ScreenFlow, ThePlayersCloseTakesAScreensOwnWayOutAndLeavesStartAndGameOver) {
    gametest::RealGameScene scene(DataDir());
    scene.Frames(1);
    ScreenFlow& flow = *scene.Control().Screens;
    ASSERT_TRUE(flow.IsTop(GameScreen::Start));
    EXPECT_FALSE(flow.CloseByPlayer()) << "the start screen is left by its buttons";
    EXPECT_TRUE(flow.IsTop(GameScreen::Start));

    flow.Open(GameScreen::Help);
    EXPECT_TRUE(flow.CloseByPlayer());
    EXPECT_TRUE(flow.IsTop(GameScreen::Start)) << "help taken off, the start screen uncovered";

    int ownWayOut = 0;
    flow.SetCloser(GameScreen::Twitter, [&ownWayOut] { ++ownWayOut; });
    flow.Open(GameScreen::Twitter);
    EXPECT_TRUE(flow.CloseByPlayer());
    EXPECT_EQ(ownWayOut, 1);
    EXPECT_TRUE(flow.IsTop(GameScreen::Twitter)) << "the stack is the dialog's own way out's to change";

    flow.CloseAll();
    EXPECT_EQ(flow.Top(), nullptr);
    EXPECT_FALSE(flow.CloseByPlayer()) << "nothing open";
    flow.Open(GameScreen::GameOver);
    EXPECT_FALSE(flow.CloseByPlayer());
    EXPECT_TRUE(flow.IsTop(GameScreen::GameOver));
}
