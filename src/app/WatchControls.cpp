/*
 * Puts a column of three buttons over a scene and ties them to a ReplayWatch. WatchScene returns a
 * builder that first builds the game scene from the watch's player and then calls Build on the
 * same scene. The click handlers refer to the watch, and Build gives it the Pause and Speed
 * captions through ShowOn.
 */
#include "app/WatchControls.h"

#include "app/ReplayWatch.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "gamescene/GameScene.h"
#include "gamescene/ScreenWidgets.h"

using namespace ZEngine;

namespace WatchControls {
namespace {
constexpr float Left = -565.0f;  // the middle of the strip left of the widest panel
constexpr Vec2 Size{140.0f, ScreenWidgets::MinButtonHeight};
// Distance between button centres: one height plus the gap, so buttons at Step, 0 and -Step do not
// overlap.
constexpr float Step = ScreenWidgets::MinButtonHeight + ScreenWidgets::ButtonGap;

// The button must have a Label below it, since the result is dereferenced unchecked.
Label& CaptionOf(Button& button) { return *button.Object().GetComponentInChildren<Label>(); }
}  // namespace

void Build(Scene& scene, ReplayWatch& watch) {
    auto& controls = scene.CreateObject("WatchControls");
    controls.AddComponent<Canvas>().SetSortOrder(30);
    controls.AddComponent<UiRect>().Stretch();
    auto& pause = ScreenWidgets::CaptionButton(scene, controls, "PauseButton", "Pause", {Left, Step}, Size,
                                               ScreenWidgets::SecondaryButtonColour);
    pause.OnClick([&watch] { watch.TogglePause(); });
    auto& speed = ScreenWidgets::CaptionButton(scene, controls, "SpeedButton", "2x", {Left, 0.0f}, Size,
                                               ScreenWidgets::SecondaryButtonColour);
    speed.OnClick([&watch] { watch.ToggleSpeed(); });
    ScreenWidgets::CaptionButton(scene, controls, "LeaveButton", "Leave", {Left, -Step}, Size)
        .OnClick([&watch] { watch.Leave(); });
    watch.ShowOn(CaptionOf(pause), CaptionOf(speed));
}
}  // namespace WatchControls

Scene::Builder WatchScene(ReplayWatch& watch) {
    return [game = GameScene::Builder(&watch.Player(), false), &watch](Scene& scene) {
        game(scene);
        WatchControls::Build(scene, watch);
    };
}
