#include "screens/Start.h"

#include "game/ScreenFlow.h"
#include "game/ScreenRun.h"

using namespace ZEngine;

void Start::OnPlayClicked() {
    Screens->Close();
    Run->BeginGame();
}

void Start::OnDailyClicked() { Run->BeginDailyRun(); }

void Start::OnHelpClicked() { Screens->Open(GameScreen::Help); }

void Start::OnAboutClicked() { Screens->Open(GameScreen::About); }
