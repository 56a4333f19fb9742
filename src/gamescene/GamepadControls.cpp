#include "gamescene/GamepadControls.h"

#include <utility>

#include "engine/input/GamepadSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigation.h"
#include "game/RunCommands.h"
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
    RunCommands& commands = *Commands;
    EventSystem* events = EventSystem::Current();
    if (SceneObject* screen = commands.OpenScreen(); screen && events) {
        OnScreen(commands, *screen, *events);
        return;
    }
    // No screen: nothing may keep a frame drawn around a hidden button's place.
    if (events) events->SetButtonFocus(nullptr);
    InRun(commands);
}

void GamepadControls::OnScreen(RunCommands& commands, SceneObject& screen, EventSystem& events) {
    Button* focused = ScreenCommands::FocusOn(events, screen);
    // A new screen under a pad: its first button takes the focus at once.
    if (!focused && GamepadSource::Count() > 0) {
        focused = FocusNavigation::First(FocusNavigation::Candidates(screen));
        events.SetButtonFocus(focused);
    }
    for (const auto& [button, direction] : DpadDirections) {
        if (!Input::GetPadButtonDown(button)) continue;
        Button* next = FocusNavigation::Next(FocusNavigation::Candidates(screen), focused, direction);
        if (next) events.SetButtonFocus(focused = next);
    }
    if (Input::GetPadButtonDown(PadButton::A)) {
        if (focused)
            events.PressFocusedButton();
        else
            events.SetButtonFocus(FocusNavigation::First(FocusNavigation::Candidates(screen)));
    }
    if (Input::GetPadButtonDown(PadButton::B)) commands.CloseTopScreen();
    if (Input::GetPadButtonDown(PadButton::Back)) commands.Escape();
}

void GamepadControls::InRun(RunCommands& commands) {
    if (Input::GetPadButtonDown(PadButton::A)) commands.Jump();
    if (Input::GetPadButtonDown(PadButton::Start)) commands.TogglePauseInRun();
    if (Input::GetPadButtonDown(PadButton::Back)) commands.Escape();
}
