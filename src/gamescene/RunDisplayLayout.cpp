/*
 * Builds the canvas shown during a run and hands its parts to the controller. Small helpers each
 * make one kind of widget; Build places them, stores their pointers in the controller's fields and
 * binds the clicks to its methods. The click handlers hold the controller by reference, so it must
 * live as long as the buttons can be pressed.
 */
#include "gamescene/RunDisplayLayout.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/GameControl.h"
#include "presentation/Blinking.h"
#include "gamescene/PausedOverlay.h"
#include "gamescene/SceneArt.h"
#include "gamescene/ScreenWidgets.h"

using namespace ZEngine;

namespace RunDisplayLayout {
namespace {
constexpr Color Shadowed{1.0f, 1.0f, 1.0f, 1.0f};
// The icons carry their own dark plate; the colour only tints them when pressed or disabled.
constexpr Color ButtonColour{1.0f, 1.0f, 1.0f, 1.0f};

// With anchor and pivot both in the top left corner, the position is the offset between the two
// corners: {20, -14} is 20 to the right and 14 down, whatever the view's width.
UiRect& TopLeftRect(SceneObject& o, Vec2 position, Vec2 size) {
    auto& rect = o.AddComponent<UiRect>(position, size);
    rect.SetAnchor({0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    return rect;
}

Label& TopText(Scene& scene, SceneObject& parent, const char* name, float x, float width) {
    auto& o = scene.CreateObject(name, &parent);
    TopLeftRect(o, {x, -14}, {width, 52});
    auto& label = o.AddComponent<Label>("", 34, Shadowed);
    label.SetBold(true);
    label.SetAlignment(Label::HorizontalAlign::Left, Label::VerticalAlign::Middle);
    label.SetRaycastTarget(false);  // a tap on a text still jumps
    return label;
}

// The object starts inactive, and the caller gets the Blinking component instead of the label,
// because that is what the controller's fields hold.
Blinking& StatusText(Scene& scene, SceneObject& parent, const char* name, const char* text, float y, Color colour) {
    auto& o = scene.CreateObject(name, &parent);
    o.AddComponent<UiRect>(Vec2{0, y}, Vec2{900, 80});
    auto& label = o.AddComponent<Label>(text, 56, colour);
    label.SetBold(true);
    label.SetRaycastTarget(false);
    auto& blinking = o.AddComponent<Blinking>();
    blinking.BlinkTime = 0.25f;
    o.SetActive(false);
    return blinking;
}

Button& IconButton(Scene& scene, SceneObject& parent, const char* name, int slot,
                   std::shared_ptr<const Sprite> icon) {
    auto& o = scene.CreateObject(name, &parent);
    // As tall as the screens' buttons, so that a thumb hits them on a phone.
    constexpr float Size = ScreenWidgets::MinButtonHeight;
    constexpr float Gap = ScreenWidgets::ButtonGap + 4.0f;
    // Slots count leftwards from the right edge. If Size were 100 and Gap 20, slot 2 would have
    // its right edge at -16 - 240 = -256.
    auto& rect = o.AddComponent<UiRect>(Vec2{-16.0f - (Size + Gap) * static_cast<float>(slot), -14}, Vec2{Size, Size});
    rect.SetAnchor({1.0f, 1.0f});
    rect.SetPivot({1.0f, 1.0f});
    auto& button = o.AddComponent<Button>(ButtonColour);
    button.SetSprite(std::move(icon));
    return button;
}
void PausedPanel(Scene& scene, SceneObject& display, GameControl& control) {
    auto& o = scene.CreateObject("PausedOverlay", &display);
    // Stretched over the whole display, so a tap counts anywhere that no other button covers.
    o.AddComponent<UiRect>().Stretch();
    auto& panel = o.AddComponent<Button>(Color{0.0f, 0.0f, 0.0f, 0.5f});
    auto& title = scene.CreateObject("Title", &o);
    title.AddComponent<UiRect>(Vec2{0, 40}, Vec2{900, 110});
    title.AddComponent<Label>("Paused", 88, Color{1.0f, 0.85f, 0.3f, 1}).SetBold(true);
    auto& hint = scene.CreateObject("Hint", &o);
    hint.AddComponent<UiRect>(Vec2{0, -60}, Vec2{1000, 60});
    hint.AddComponent<Label>("Tap, or press Return or P, to go on", 40, Shadowed);
    o.SetActive(false);
    // Put on the controller's object because the panel has just been made inactive and could not
    // wake itself.
    auto& overlay = control.Object().AddComponent<PausedOverlay>();
    overlay.Control = &control;
    overlay.Overlay = &panel;
}
}  // namespace

void Build(Scene& scene, GameControl& control) {
    auto& display = scene.CreateObject("RunDisplay");
    display.AddComponent<Canvas>().SetSortOrder(10);
    control.RunDisplay = &display;
    // First, so that the run's labels and buttons are drawn over it and keep their presses.
    PausedPanel(scene, display, control);

    // Left of the icon buttons, which start 400 units from the right edge.
    control.ScoreText = &TopText(scene, display, "ScoreText", 20, 270);
    // The columns touch: the score covers 20 to 290, the level 290 to 520 and the high score 520
    // to 880. Widening one means moving those after it.
    control.LevelText = &TopText(scene, display, "LevelText", 290, 230);
    control.HighScoreText = &TopText(scene, display, "HighScoreText", 520, 360);
    auto& highScoreBlink = control.HighScoreText->Object().AddComponent<Blinking>();
    highScoreBlink.BlinkTime = 0.25f;
    // The high score must stay readable when it is not blinking; the status texts below leave this
    // flag at its default and start hidden.
    highScoreBlink.IsActiveWhenNotBlinking = true;

    // The three status texts are 80 high and stand 80 apart, at 120, 40 and -40, so they can show
    // together without overlapping.
    control.InTacoTimeText = &StatusText(scene, display, "InTacoTimeText", "TACO TIME!", 120, {1.0f, 0.55f, 0.1f, 1});
    control.NewLevelText = &StatusText(scene, display, "NewLevelText", "Level up!", 40, {0.5f, 1.0f, 0.5f, 1});
    control.NewHighScoreText =
        &StatusText(scene, display, "NewHighScoreText", "New high score!", -40, {1.0f, 0.3f, 0.3f, 1});

    control.PauseButton = &IconButton(scene, display, "PauseButton", 0, SceneArt::IconPause());
    // Shares slot 0 with the pause button, so only one of the two may be active at a time; a new
    // scene starts with pause showing.
    control.PlayButton = &IconButton(scene, display, "PlayButton", 0, SceneArt::IconPlay());
    control.PlayButton->Object().SetActive(false);
    control.MuteButton = &IconButton(scene, display, "MuteButton", 1, SceneArt::IconMute());
    // The same pairing in slot 1: mute shows first and unmute waits hidden.
    control.UnmuteButton = &IconButton(scene, display, "UnmuteButton", 1, SceneArt::IconUnmute());
    control.UnmuteButton->Object().SetActive(false);
    auto& help = IconButton(scene, display, "HelpButton", 2, SceneArt::IconHelp());

    control.PauseButton->OnClick([&control] { control.Pause(); });
    // Both buttons make the same call, as Pause also resumes.
    control.PlayButton->OnClick([&control] { control.Pause(); });
    control.MuteButton->OnClick([&control] { control.Mute(); });
    control.UnmuteButton->OnClick([&control] { control.Unmute(); });
    help.OnClick([&control] { control.OpenHelpScreen(); });
}
}  // namespace RunDisplayLayout
