/*
 * Polls the keys once a frame and turns them into screen commands or calls on the controller.
 */
#include "scene/KeyboardControls.h"

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/GameControl.h"
#include "orvane/Dialogs.h"
#include "scene/ScreenCommands.h"

using namespace ZEngine;

void KeyboardControls::OnFrame() {
    // Control is dereferenced at once, so it must be set before the first frame.
    GameControl& control = *Control;
    // Escape closes a screen even while one of its text fields has the focus.
    if (Input::GetKeyDown(Key::Escape)) ScreenCommands::Escape(control);
    if (const EventSystem* events = EventSystem::Current(); events && events->HasTextFocus()) return;
    if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Up)) ScreenCommands::Jump(control);
    if (Input::GetKeyDown(Key::P) && control.InGame() && !control.Dialogs->Top()) control.Pause();
    if (Input::GetKeyDown(Key::M)) {
        // A volume of exactly 0 counts as muted, whatever set it.
        if (AudioListener::Volume() == 0.0f) control.Unmute();
        else control.Mute();
    }
}
