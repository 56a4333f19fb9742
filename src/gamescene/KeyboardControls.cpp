/*
 * Polls the keys once a frame in a fixed order: escape, then a focused text field, which keeps all
 * other keys, then the open screen or the run, and last the mute key. Changing that order changes
 * which keys work while typing.
 */
#include "gamescene/KeyboardControls.h"

#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigation.h"
#include "game/GameControl.h"
#include "presentation/Dialogs.h"
#include "gamescene/ScreenCommands.h"

using namespace ZEngine;

namespace {

using FocusNavigation::Direction;

constexpr std::pair<Key, Direction> ArrowDirections[] = {
    {Key::Up, Direction::Up},
    {Key::Down, Direction::Down},
    {Key::Left, Direction::Left},
    {Key::Right, Direction::Right},
};

}  // namespace

void KeyboardControls::OnFrame() {
    GameControl& control = *Control;
    EventSystem* events = EventSystem::Current();
    // Escape closes a screen even while one of its text fields has the focus.
    if (Input::GetKeyDown(Key::Escape)) {
        ScreenCommands::Escape(control);
        // Ends the frame here, since escape may have changed which screen is on top; other keys
        // pressed in the same frame are dropped.
        return;
    }
    if (events && events->HasTextFocus()) return;
    if (SceneObject* screen = control.Dialogs->Top(); screen && events)
        OnScreen(*screen, *events);
    else
        InRun(control);
    if (Input::GetKeyDown(Key::M)) {
        // Muted is read from the listener's volume, so no flag here can fall out of step with it.
        if (AudioListener::Volume() == 0.0f) control.Unmute();
        else control.Mute();
    }
}

void KeyboardControls::OnScreen(SceneObject& screen, EventSystem& events) {
    if (Input::GetKeyDown(Key::Tab)) ScreenCommands::FocusNextInReadingOrder(screen, events);
    for (const auto& [key, direction] : ArrowDirections)
        if (Input::GetKeyDown(key)) ScreenCommands::MoveFocus(screen, events, direction);
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) ScreenCommands::PressFocusOrMain(screen, events);
}

void KeyboardControls::InRun(GameControl& control) {
    if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Up)) ScreenCommands::Jump(control);
    if (!control.InGame()) return;
    if (Input::GetKeyDown(Key::P)) control.Pause();
    else if (Input::GetKeyDown(Key::Return) && control.IsPaused()) control.Pause();
}
