/*
 * Shows or hides the pause panel from the controller's state and turns a late enough click into a
 * resume.
 */
#include "gamescene/PausedOverlay.h"

#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/GameControl.h"
#include "presentation/Dialogs.h"

using namespace ZEngine;

void PausedOverlay::OnFirstFrame() {
    Overlay->OnClick([this] { OnOverlayClicked(); });
}

void PausedOverlay::OnFrame() {
    const GameControl& control = *Control;
    const bool shown = control.InGame() && control.IsPaused() && !control.Dialogs->Top();
    SceneObject& overlay = Overlay->Object();
    // Only a change passes, so ShownAt_ keeps the moment of appearing.
    if (shown == overlay.ActiveSelf()) return;
    overlay.SetActive(shown);
    if (shown) ShownAt_ = Time::UnscaledTime();
}

void PausedOverlay::OnOverlayClicked() {
    if (!Overlay->Object().ActiveSelf()) return;
    if (Time::UnscaledTime() - ShownAt_ < GuardSeconds) return;
    // Pause toggles; unchecked, a click could pause a running game.
    if (Control->IsPaused()) Control->Pause();
}
