/*
 * Keeps the screens as a stack held by Dialogs, mapping each GameScreen to its object for opening
 * and comparing the stack's top with those objects to decide how a close by the player works.
 */
#include "game/ScreenFlow.h"

#include "presentation/Dialogs.h"

const char* ScreenFlow::Name(GameScreen screen) {
    switch (screen) {
        case GameScreen::Start:
            return "StartScreen";
        case GameScreen::Help:
            return "HelpScreen";
        case GameScreen::About:
            return "AboutScreen";
        case GameScreen::GameOver:
            return "RestartScreen";
        case GameScreen::Twitter:
            return "TwitterScreen";
        case GameScreen::Table:
            return "TableScreen";
    }
    return "?";
}

void ScreenFlow::Open(GameScreen screen) { Dialogs->Push(Screen(screen)); }

void ScreenFlow::Close() { Dialogs->Pop(); }

void ScreenFlow::CloseAll() { Dialogs->Clear(); }

ZEngine::SceneObject* ScreenFlow::Top() const { return Dialogs->Top(); }

bool ScreenFlow::CloseByPlayer() {
    ZEngine::SceneObject* top = Top();
    if (!top || IsTop(GameScreen::Start) || IsTop(GameScreen::GameOver)) return false;
    for (std::size_t i = 0; i < ScreenCount; ++i) {
        // Since top is not null here, slots without an object never match; a top screen without a
        // closer falls through to Close.
        if (Screens_[i] != top || !Closers_[i]) continue;
        // Nothing is popped after this call, so the closer itself has to take the screen away.
        Closers_[i]();
        return true;
    }
    Close();
    return true;
}

const char* ScreenFlow::FirstMissing() const {
    // Checked first because opening, closing and Top all dereference it.
    if (!Dialogs) return "Dialogs";
    for (std::size_t i = 0; i < ScreenCount; ++i)
        if (!Screens_[i]) return Name(static_cast<GameScreen>(i));
    return nullptr;
}
