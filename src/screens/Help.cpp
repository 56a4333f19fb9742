/*
 * Both handlers work on the dialog stack, so closing About uncovers Help again.
 */
#include "screens/Help.h"

#include "game/GameControl.h"
#include "presentation/Dialogs.h"

using namespace ZEngine;

void Help::OnDoneClicked() { Control->Dialogs->Pop(); }

void Help::OnAboutClicked() { Control->Dialogs->Push(Control->AboutScreen); }
