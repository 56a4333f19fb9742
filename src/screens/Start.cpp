/*
 * Each click goes straight through Control: play and daily start a run, help and about push a
 * screen.
 */
#include "screens/Start.h"

#include "game/GameControl.h"
#include "presentation/Dialogs.h"

using namespace ZEngine;

void Start::OnPlayClicked() {
    Control->Dialogs->Pop();
    Control->BeginGame();
}

void Start::OnDailyClicked() { Control->BeginDailyRun(); }

void Start::OnHelpClicked() { Control->Dialogs->Push(Control->HelpScreen); }

void Start::OnAboutClicked() { Control->Dialogs->Push(Control->AboutScreen); }
