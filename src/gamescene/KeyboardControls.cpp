#include "gamescene/KeyboardControls.h"

#include <utility>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigation.h"
#include "game/RunCommands.h"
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
    RunCommands& commands = *Commands;
    EventSystem* events = EventSystem::Current();
    // Escape closes a screen even while one of its text fields has the focus.
    if (Input::GetKeyDown(Key::Escape)) {
        commands.Escape();
        return;
    }
    if (events && events->HasTextFocus()) return;
    if (SceneObject* screen = commands.OpenScreen(); screen && events)
        OnScreen(*screen, *events);
    else
        InRun(commands);
    if (Input::GetKeyDown(Key::M)) commands.ToggleMute();
}

void KeyboardControls::OnScreen(SceneObject& screen, EventSystem& events) {
    if (Input::GetKeyDown(Key::Tab)) ScreenCommands::FocusNextInReadingOrder(screen, events);
    for (const auto& [key, direction] : ArrowDirections)
        if (Input::GetKeyDown(key)) ScreenCommands::MoveFocus(screen, events, direction);
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space))
        ScreenCommands::PressFocusOrMain(screen, events);
}

void KeyboardControls::InRun(RunCommands& commands) {
    if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Up)) commands.Jump();
    if (Input::GetKeyDown(Key::P))
        commands.TogglePauseInRun();
    else if (Input::GetKeyDown(Key::Return))
        commands.Resume();
}
