/*
 * Turns the player's commands into calls on the controller, the character and the screen stack. It
 * keeps no state of the run: each condition is read afresh from those parts at the call. The
 * commands use the part pointers unchecked, so FirstMissing must have returned nullptr before the
 * first command.
 */
#include "game/RunCommands.h"

#include "engine/audio/AudioListener.h"
#include "engine/runtime/Application.h"
#include "engine/ui/EventSystem.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "game/ScreenFlow.h"

using namespace ZEngine;

void RunCommands::Jump() {
    if (Screens->Top()) return;
    Player->Jump();
}

void RunCommands::TogglePause() { Run->Pause(); }

void RunCommands::TogglePauseInRun() {
    if (Run->InGame()) Run->Pause();
}

void RunCommands::Resume() {
    // Pause is a toggle, so without the IsPaused test this would pause a running game.
    if (Run->InGame() && Run->IsPaused()) Run->Pause();
}

void RunCommands::Mute() { Run->Mute(); }

void RunCommands::Unmute() { Run->Unmute(); }

void RunCommands::ToggleMute() {
    // The listener volume is the one record of mute.
    if (AudioListener::Volume() == 0.0f)
        Run->Unmute();
    else
        Run->Mute();
}

void RunCommands::OpenHelp() { Run->OpenHelpScreen(); }

bool RunCommands::CloseTopScreen() {
    SceneObject* top = Screens->Top();
    if (!top || Screens->IsTop(GameScreen::Start) || Screens->IsTop(GameScreen::GameOver)) return false;
    if (EventSystem* events = EventSystem::Current()) events->SetFocus(nullptr);
    return Screens->CloseByPlayer();
}

void RunCommands::Escape() {
    if (!Screens->Top()) {
        // A second Escape must not resume the game through the toggle, hence the IsPaused test.
        if (Run->InGame() && !Run->IsPaused()) Run->Pause();
        return;
    }
    // CloseTopScreen refuses these two screens, so they are handled before it.
    if (Screens->IsTop(GameScreen::Start) || Screens->IsTop(GameScreen::GameOver)) {
        if (Application::CanQuit()) Application::Quit();
        return;
    }
    CloseTopScreen();
}

SceneObject* RunCommands::OpenScreen() const { return Screens->Top(); }

const char* RunCommands::FirstMissing() const {
    if (!Run) return "Run";
    if (!Screens) return "Screens";
    if (!Player) return "Player";
    return nullptr;
}
