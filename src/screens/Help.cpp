#include "screens/Help.h"

#include "game/GameControl.h"
#include "orvane/Dialogs.h"

void Help::OnDoneClicked() { Orvane::Dialogs::Pop(); }

void Help::OnAboutClicked() { Orvane::Dialogs::Push(GameControl::Instance->AboutScreen); }
