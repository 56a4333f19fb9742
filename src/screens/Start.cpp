#include "screens/Start.h"

#include "game/GameControl.h"
#include "orvane/Dialogs.h"

void Start::OnPlayClicked() {
    Orvane::Dialogs::Pop();
    GameControl::Instance->BeginGame();
}

void Start::OnHelpClicked() { Orvane::Dialogs::Push(GameControl::Instance->HelpScreen); }

void Start::OnAboutClicked() { Orvane::Dialogs::Push(GameControl::Instance->AboutScreen); }
