/*
 * Decides each command by the top of the controller's dialog stack, where a null top means the
 * game itself is in view. Jump needs that state, and Escape branches on it before handing the
 * remaining screens to CloseTopScreen.
 */
#include "scene/ScreenCommands.h"

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/GameControl.h"
#include "orvane/Dialogs.h"
#include "screens/Twitter.h"

using namespace ZEngine;

namespace ScreenCommands {

void Jump(const GameControl& control) {
    if (!control.IsUpdating() || control.Dialogs->Top()) return;
    // On a 1280 by 720 screen the tap lands at (384, 360).
    const Vec2 sky{static_cast<float>(Screen::Width()) * 0.3f, static_cast<float>(Screen::Height()) * 0.5f};
    Input::InjectTap(sky);
}

bool CloseTopScreen(GameControl& control) {
    SceneObject* top = control.Dialogs->Top();
    if (!top || top == control.StartScreen || top == control.RestartScreen) return false;
    if (EventSystem* events = EventSystem::Current()) events->SetFocus(nullptr);
    if (top == control.TwitterScreen) {
        top->GetComponent<Twitter>()->CancelClick();  // the dialog's own way out
        return true;
    }
    control.Dialogs->Pop();
    return true;
}

void Escape(GameControl& control) {
    SceneObject* top = control.Dialogs->Top();
    if (!top) {
        if (control.InGame() && !control.IsPaused()) control.Pause();
        return;
    }
    if (top == control.StartScreen || top == control.RestartScreen) {
        Application::Quit();
        return;
    }
    // The result can be dropped: the cases that return false have been dealt with above.
    CloseTopScreen(control);
}

}  // namespace ScreenCommands
