#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "orvane/Dialogs.h"

using Orvane::Dialogs;

namespace {

// Three screens, all hidden, and an empty stack (the stack is static: each test starts clean).
struct DialogsTest : ::testing::Test {
    Scene scene;
    SceneObject* start = &scene.CreateObject("StartScreen");
    SceneObject* help = &scene.CreateObject("HelpScreen");
    SceneObject* about = &scene.CreateObject("AboutScreen");

    DialogsTest() {
        Dialogs::Clear();
        for (auto* s : {start, help, about}) s->SetActive(false);
    }
    ~DialogsTest() override { Dialogs::Clear(); }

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
    Dialogs::Push(start);
    EXPECT_EQ(Shown(), "StartScreen ");
    EXPECT_EQ(Dialogs::Top(), start);
}

TEST_F(DialogsTest, PoppingTheOnlyScreenShowsNothing) {
    Dialogs::Push(start);
    Dialogs::Pop();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Dialogs::Count(), 0u);
}

TEST_F(DialogsTest, StartHelpAboutThenBackDown) {
    Dialogs::Push(start);
    Dialogs::Push(help);
    EXPECT_EQ(Shown(), "HelpScreen ");
    Dialogs::Push(about);
    EXPECT_EQ(Shown(), "AboutScreen ");
    Dialogs::Pop();  // OK on the about screen
    EXPECT_EQ(Shown(), "HelpScreen ");
    Dialogs::Pop();  // done on the help screen
    EXPECT_EQ(Shown(), "StartScreen ");
    EXPECT_EQ(Dialogs::Top(), start);
}

TEST_F(DialogsTest, ClearHidesEveryScreenAndALaterPopDoesNothing) {
    Dialogs::Push(start);
    Dialogs::Push(help);
    Dialogs::Push(about);
    start->SetActive(true);  // even a screen shown behind the stack's back is hidden
    Dialogs::Clear();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Dialogs::Count(), 0u);
    about->SetActive(true);
    Dialogs::Pop();
    EXPECT_TRUE(about->ActiveSelf()) << "Pop on an empty stack must touch nothing";
}

TEST_F(DialogsTest, PushingTheTopScreenAgainStandsItTwice) {
    auto& counter = about->AddComponent<ActivationCounter>();
    Dialogs::Push(help);
    Dialogs::Push(about);
    const int shownBefore = counter.activations;
    Dialogs::Push(about);
    EXPECT_EQ(counter.activations, shownBefore + 1) << "hidden and shown again at once";
    EXPECT_EQ(Shown(), "AboutScreen ");
    EXPECT_EQ(Dialogs::Count(), 3u);
    Dialogs::Pop();
    EXPECT_EQ(Shown(), "AboutScreen ") << "the same screen is the new top";
    Dialogs::Pop();
    EXPECT_EQ(Shown(), "HelpScreen ");
}
