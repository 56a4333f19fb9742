#include "scene/KeyboardControls.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/GameControl.h"
#include "orvane/Dialogs.h"
#include "screens/Twitter.h"

void KeyboardControls::OnFrame() {
    // Escape closes a screen even while one of its text fields has the focus.
    if (Input::GetKeyDown(Key::Escape)) Escape();
    if (const EventSystem* events = EventSystem::Current(); events && events->HasTextFocus()) return;
    GameControl& control = *Control;
    if ((Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Up)) && control.IsUpdating() &&
        !control.Dialogs->Top()) {
        // A press in the open sky, left of the buttons: the same path as a tap.
        const Vec2 sky{static_cast<float>(Screen::Width()) * 0.3f, static_cast<float>(Screen::Height()) * 0.5f};
        Input::InjectTap(sky);
    }
    if (Input::GetKeyDown(Key::P) && control.InGame() && !control.Dialogs->Top()) control.Pause();
    if (Input::GetKeyDown(Key::M)) {
        if (AudioListener::Volume() == 0.0f) control.Unmute();
        else control.Mute();
    }
}

void KeyboardControls::Escape() {
    GameControl& control = *Control;
    SceneObject* top = control.Dialogs->Top();
    if (!top) {
        if (control.InGame() && !control.IsPaused()) control.Pause();
        return;
    }
    if (top == control.StartScreen || top == control.RestartScreen) {
        Application::Quit();
        return;
    }
    if (EventSystem* events = EventSystem::Current()) events->SetFocus(nullptr);
    if (top == control.TwitterScreen) {
        top->GetComponent<Twitter>()->CancelClick();  // the dialog's own way out
        return;
    }
    control.Dialogs->Pop();
}
