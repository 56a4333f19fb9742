/*
 * Polls the pad once a frame and turns its presses into focus moves and commands. A frame takes
 * one of two paths: the top dialog gets the input when there is one, otherwise the run does, so
 * one press never serves both. Nothing is stored here: the focus lives in the event system, and
 * the actions go through ScreenCommands or the controller.
 */
#include "gamescene/GamepadControls.h"

#include <utility>

#include "engine/input/GamepadSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigation.h"
#include "game/GameControl.h"
#include "presentation/Dialogs.h"
#include "gamescene/ScreenCommands.h"

using namespace ZEngine;

namespace {

using FocusNavigation::Direction;

constexpr std::pair<PadButton, Direction> DpadDirections[] = {
    {PadButton::DpadUp, Direction::Up},
    {PadButton::DpadDown, Direction::Down},
    {PadButton::DpadLeft, Direction::Left},
    {PadButton::DpadRight, Direction::Right},
};

}  // namespace

void GamepadControls::OnFrame() {
    GameControl& control = *Control;
    EventSystem* events = EventSystem::Current();
    if (SceneObject* screen = control.Dialogs->Top(); screen && events) {
        OnScreen(control, *screen, *events);
        return;
    }
    // No screen: nothing may keep a frame drawn around a hidden button's place.
    if (events) events->SetButtonFocus(nullptr);
    InRun(control);
}

void GamepadControls::OnScreen(GameControl& control, SceneObject& screen, EventSystem& events) {
    Button* focused = ScreenCommands::FocusOn(events, screen);
    // A new screen under a pad: its first button takes the focus at once.
    if (!focused && GamepadSource::Count() > 0) {
        focused = FocusNavigation::First(FocusNavigation::Candidates(screen));
        events.SetButtonFocus(focused);
    }
    // The local focus moves along with the event system's, so two directions pressed in one frame
    // add up: up, then left from there. Where no button lies that way, next is null and the focus
    // stays.
    for (const auto& [button, direction] : DpadDirections) {
        if (!Input::GetPadButtonDown(button)) continue;
        Button* next = FocusNavigation::Next(FocusNavigation::Candidates(screen), focused, direction);
        if (next) events.SetButtonFocus(focused = next);
    }
    // Comes after the d-pad, so a move and a press in one frame press the newly focused button.
    // Without a focus, A only sets one and presses nothing.
    if (Input::GetPadButtonDown(PadButton::A)) {
        if (focused) events.PressFocusedButton();
        else events.SetButtonFocus(FocusNavigation::First(FocusNavigation::Candidates(screen)));
    }
    if (Input::GetPadButtonDown(PadButton::B)) ScreenCommands::CloseTopScreen(control);
    if (Input::GetPadButtonDown(PadButton::Back)) ScreenCommands::Escape(control);
}

void GamepadControls::InRun(GameControl& control) {
    if (Input::GetPadButtonDown(PadButton::A)) ScreenCommands::Jump(control);
    // Pause works as a toggle, so the same call also resumes a paused run.
    if (Input::GetPadButtonDown(PadButton::Start) && control.InGame()) control.Pause();
    if (Input::GetPadButtonDown(PadButton::Back)) ScreenCommands::Escape(control);
}
