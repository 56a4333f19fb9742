#include "screens/Help.h"

#include "game/ScreenFlow.h"

using namespace ZEngine;

void Help::OnDoneClicked() { Screens->Close(); }

void Help::OnAboutClicked() { Screens->Open(GameScreen::About); }
