/*
 * Each command acts on whatever is on top of the dialog stack or on a screen the caller passes in,
 * and nothing is remembered here between calls. The jump, close and escape commands ask Dialogs
 * for the top screen and choose by it; the focus commands list a screen's candidate buttons and
 * set the focus in the EventSystem. FocusOn stands between the two: a focus that lies on another
 * screen counts as none.
 */
#include "gamescene/ScreenCommands.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "presentation/Dialogs.h"
#include "screens/Twitter.h"

using namespace ZEngine;

namespace ScreenCommands {

void Jump(const GameControl& control) {
    if (control.Dialogs->Top()) return;
    control.Character->Jump();
}

bool CloseTopScreen(GameControl& control) {
    SceneObject* top = control.Dialogs->Top();
    if (!top || top == control.StartScreen || top == control.RestartScreen) return false;
    // Cleared after the guard above, so a refused close leaves the focus alone, and before both
    // ways out below.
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
    // Tested before CloseTopScreen, which refuses these two screens and would leave Escape without
    // effect on them.
    if (top == control.StartScreen || top == control.RestartScreen) {
        if (Application::CanQuit()) Application::Quit();
        return;
    }
    CloseTopScreen(control);
}

Button* FocusOn(const EventSystem& events, const SceneObject& screen) {
    Button* focused = events.FocusedButton();
    return focused && FocusNavigation::IsUnder(*focused, screen) ? focused : nullptr;
}

void MoveFocus(SceneObject& screen, EventSystem& events, FocusNavigation::Direction direction) {
    const std::vector<Button*> buttons = FocusNavigation::Candidates(screen);
    // Nothing focused yet: the move starts from the main button, where a press would land.
    Button* from = FocusOn(events, screen);
    if (!from) from = FocusNavigation::First(buttons);
    if (!from) return;
    Button* next = FocusNavigation::Next(buttons, from, direction);
    events.SetButtonFocus(next ? next : from);
}

void FocusNextInReadingOrder(SceneObject& screen, EventSystem& events) {
    const std::vector<Button*> buttons = FocusNavigation::Candidates(screen);
    if (buttons.empty()) return;
    const Button* focused = FocusOn(events, screen);
    if (!focused) {
        events.SetButtonFocus(FocusNavigation::First(buttons));
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), focused);
    // A focused button that is not among the candidates also goes to the first one. Of three
    // buttons, index 2 wraps to 0. The empty list has returned above, so begin() can be
    // dereferenced.
    const auto next = at == buttons.end() || at + 1 == buttons.end() ? buttons.begin() : at + 1;
    events.SetButtonFocus(*next);
}

void PressFocusOrMain(SceneObject& screen, EventSystem& events) {
    if (!FocusOn(events, screen)) events.SetButtonFocus(FocusNavigation::First(FocusNavigation::Candidates(screen)));
    events.PressFocusedButton();
}

}  // namespace ScreenCommands
