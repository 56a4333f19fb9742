/*
 * Checks a stack of screens in which only the top one is shown. Pushing hides the screen below,
 * popping brings it back, and clearing hides them all. The tests push and pop bare scene objects
 * and compare the names of those still active, so no frame has to run.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "presentation/Dialogs.h"

using namespace ZEngine;

using Orvane::Dialogs;

namespace {

// Three screens, all hidden, and the scene's empty stack.
struct DialogsTest : ::testing::Test {
    // Must stay the first member: those below are made from it in their initialisers, which run in
    // order of declaration.
    Scene scene;
    Dialogs& dialogs = scene.CreateObject("Dialogs").AddComponent<Dialogs>();
    SceneObject* start = &scene.CreateObject("StartScreen");
    SceneObject* help = &scene.CreateObject("HelpScreen");
    SceneObject* about = &scene.CreateObject("AboutScreen");

    DialogsTest() {
        for (auto* s : {start, help, about}) s->SetActive(false);
    }

    // Joins the names of all active screens, so two shown at once would fail a comparison as
    // surely as none.
    std::string Shown() const {
        std::string shown;
        for (auto* s : {start, help, about})
            if (s->ActiveSelf()) shown += s->Name() + " ";
        return shown;
    }
};

// Counts activations, to see a screen hidden and shown again within one call.
struct ActivationCounter : Component {
    int activations = 0;
    int deactivations = 0;
    void OnActivated() override { ++activations; }
    void OnDeactivated() override { ++deactivations; }
};

}  // namespace

TEST_F(DialogsTest, PushOnEmptyStackShowsTheScreen) {
    dialogs.Push(start);
    EXPECT_EQ(Shown(), "StartScreen ");
    EXPECT_EQ(dialogs.Top(), start);
}

TEST_F(DialogsTest, PoppingTheOnlyScreenShowsNothing) {
    dialogs.Push(start);
    dialogs.Pop();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(dialogs.Count(), 0u);
}

TEST_F(DialogsTest, StartHelpAboutThenBackDown) {
    dialogs.Push(start);
    dialogs.Push(help);
    EXPECT_EQ(Shown(), "HelpScreen ");
    dialogs.Push(about);
    EXPECT_EQ(Shown(), "AboutScreen ");
    dialogs.Pop();  // OK on the about screen
    EXPECT_EQ(Shown(), "HelpScreen ");
    dialogs.Pop();  // done on the help screen
    EXPECT_EQ(Shown(), "StartScreen ");
    EXPECT_EQ(dialogs.Top(), start);
}

TEST_F(DialogsTest, ClearHidesEveryScreenAndALaterPopDoesNothing) {
    dialogs.Push(start);
    dialogs.Push(help);
    dialogs.Push(about);
    start->SetActive(true);  // even a screen shown behind the stack's back is hidden
    dialogs.Clear();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(dialogs.Count(), 0u);
    // Shown by hand after the clear, so that a Pop acting on a remembered screen would be seen to
    // hide it.
    about->SetActive(true);
    dialogs.Pop();
    EXPECT_TRUE(about->ActiveSelf()) << "Pop on an empty stack must touch nothing";
}

TEST_F(DialogsTest, PushingTheTopScreenAgainStandsItTwice) {
    auto& counter = about->AddComponent<ActivationCounter>();
    dialogs.Push(help);
    dialogs.Push(about);
    // Read after the first push, so only activations caused by the second one are counted.
    const int shownBefore = counter.activations;
    dialogs.Push(about);
    EXPECT_EQ(counter.activations, shownBefore + 1) << "hidden and shown again at once";
    EXPECT_EQ(Shown(), "AboutScreen ");
    // Help once and about twice: a repeated screen takes its own place, so it needs two pops to
    // leave.
    EXPECT_EQ(dialogs.Count(), 3u);
    dialogs.Pop();
    EXPECT_EQ(Shown(), "AboutScreen ") << "the same screen is the new top";
    dialogs.Pop();
    EXPECT_EQ(Shown(), "HelpScreen ");
}
