/*
 * Sends made-up pointer and touch input through a small scene and checks which element receives
 * it. The fixture puts a 100 × 40 button centred on (200, 100) and counts its clicks, so a test
 * acts on the scene and then compares the counter or asks the event system what lies under a
 * point. Raw injections are followed by ui.Frame() before their effect is checked. The last test
 * needs no pointer: it checks how nested control groups combine.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

using namespace ZEngine;

namespace {

class UiEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        button = &ui.Add<Button>("Play", {200, 100}, {100, 40});
        button->OnClick([this] { ++clicks; });
    }
    UiTestScene ui;
    Button* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(UiEvents, PressAndReleaseOverAButtonClicksIt) {
    ui.Tap({200, 100});
    EXPECT_EQ(clicks, 1);
    ui.Tap({10, 10});  // nothing there
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ReleasingElsewhereDoesNotClick) {
    // Press and release go into separate frames so that the held state between them can be seen.
    // The button covers x 150 to 250 and y 80 to 120, so (600, 600) is well outside it.
    Input::InjectPointerDown({200, 100});
    ui.Frame();
    EXPECT_TRUE(button->Pressed());
    Input::InjectPointerUp({600, 600});
    ui.Frame();
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, HiddenOrNotInteractableButtonsIgnoreThePointer) {
    // Three obstacles are tried in turn, and the first two are undone before the next so that one
    // cause is at work at a time. One check at the end is enough, because the counter would keep a
    // click from any of the taps.
    button->Object().SetActive(false);
    ui.Tap({200, 100});
    button->Object().SetActive(true);
    button->SetInteractable(false);
    ui.Tap({200, 100});
    button->SetInteractable(true);
    ui.canvasObject->SetActive(false);
    ui.Tap({200, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, ClickGoesThroughTheEventSystemAndFailsWhenItCannotReachTheButton) {
    ui.events->Click(*button);
    EXPECT_EQ(clicks, 1);

    button->Object().SetActive(false);
    EXPECT_THROW(ui.events->Click(*button), std::runtime_error);
    button->Object().SetActive(true);

    auto& group = ui.canvasObject->AddComponent<ControlGroup>();
    group.SetInteractable(false);
    // A plain EXPECT_THROW would not show the message, and the message matters here: it has to
    // give the button's path and the reason.
    try {
        ui.events->Click(*button);
        ADD_FAILURE() << "clicked through a group that is not interactable";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Screen/Play is not interactable"), std::string::npos)
            << e.what();
    }
    group.SetInteractable(true);

    // A panel drawn over the button takes the press.
    ui.Add<UiImage>("Cover", {200, 100}, {300, 300});
    // The cover reaches from x 50 to 350 and y -50 to 250, so it hides the whole button. The
    // button itself is active and interactable again, which leaves the cover as the cause of the
    // failure.
    EXPECT_THROW(ui.events->Click(*button), std::runtime_error);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, ThePressGoesToTheButtonThroughItsCaption) {
    auto& caption = ui.Add<Label>("Caption", {}, {}, &button->Object(), "Play");
    EXPECT_EQ(button->GetLabel(), &caption);
    // The raycast returns the caption, not the button, and yet the tap below counts as a click.
    // The press therefore has to pass from the element hit to the button that holds it.
    EXPECT_EQ(ui.events->RaycastAt({200, 100}), &caption);
    ui.Tap({200, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, PointerOverUiForMouseAndTouches) {
    Input::InjectPointerMove({200, 100});
    ui.Frame();
    EXPECT_TRUE(ui.events->IsPointerOverUI());
    Input::InjectPointerMove({900, 500});
    ui.Frame();
    EXPECT_FALSE(ui.events->IsPointerOverUI());

    Input::InjectTouch(7, TouchPhase::Began, {210, 110});
    Input::InjectTouch(8, TouchPhase::Began, {900, 500});
    ui.Frame();
    EXPECT_TRUE(ui.events->IsPointerOverUI(7));
    EXPECT_FALSE(ui.events->IsPointerOverUI(8));
    EXPECT_FALSE(ui.events->IsPointerOverUI(9));  // no such finger

    // Elements that do not catch the pointer, and groups that let it through, are not "over UI".
    button->SetRaycastTarget(false);
    // No frame runs between the setter and the question, so the answer must follow the current
    // flags and not a result kept from the last frame.
    EXPECT_FALSE(ui.events->IsPointerOverUI(7));
    button->SetRaycastTarget(true);
    button->Object().AddComponent<ControlGroup>().SetBlocksPointer(false);
    EXPECT_FALSE(ui.events->IsPointerOverUI(7));
}

TEST_F(UiEvents, TopCanvasTakesThePointer) {
    SceneObject& other = ui.scene.CreateObject("Dialog");
    auto& dialog = other.AddComponent<Canvas>();
    auto& panel = ui.Add<UiImage>("Panel", {200, 100}, {400, 400}, nullptr);
    // Moving the panel under the Dialog object puts it on the second canvas, so that canvas's sort
    // order decides whether it covers the button.
    panel.Object().SetParent(&other);
    dialog.SetSortOrder(1);
    EXPECT_EQ(ui.events->RaycastAt({200, 100}), &panel);
    dialog.SetSortOrder(-1);
    EXPECT_EQ(ui.events->RaycastAt({200, 100}), button);
}

TEST(UiControlGroup, OpacityMultipliesAndInteractableAnds) {
    UiTestScene ui;
    SceneObject& outer = ui.scene.CreateObject("Outer", ui.canvasObject);
    auto& outerGroup = outer.AddComponent<ControlGroup>();
    SceneObject& inner = ui.scene.CreateObject("Inner", &outer);
    auto& innerGroup = inner.AddComponent<ControlGroup>();
    auto& button = ui.Add<Button>("B", {100, 100}, {50, 50}, nullptr);
    button.Object().SetParent(&inner);

    outerGroup.SetOpacity(0.5f);
    innerGroup.SetOpacity(0.5f);
    EXPECT_FLOAT_EQ(button.GroupOpacity(), 0.25f);
    // 7 is limited to 1, so the product is 0.5 × 1 = 0.5.
    innerGroup.SetOpacity(7.0f);  // clamped
    EXPECT_FLOAT_EQ(button.GroupOpacity(), 0.5f);

    EXPECT_TRUE(button.IsInteractable());
    outerGroup.SetInteractable(false);
    EXPECT_FALSE(button.IsInteractable());
    outerGroup.SetInteractable(true);
    innerGroup.SetInteractable(false);
    EXPECT_FALSE(button.IsInteractable());
    // IsInteractable() combines the button's flag with those of the groups above it, while
    // Interactable() reports the button's flag alone.
    EXPECT_TRUE(button.Interactable());  // its own flag is untouched
}
