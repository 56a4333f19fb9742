// ScreenFlow: the game scene's screens and the order they stand in. The screens take this, not
// the controller: they open one another and close themselves here, and the controller opens the
// start screen. It keeps the stack of the scene's Dialogs, so the top screen is the one shown.
// The start and game-over screens are the ones a player does not close: they are left by their
// own buttons.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "engine/core/Component.h"

namespace ZEngine {
class SceneObject;
}
namespace Orvane {
class Dialogs;
}

enum class GameScreen { Start, Help, About, GameOver, Twitter, Table };

class ScreenFlow : public ZEngine::Component {
  public:
    static constexpr std::size_t ScreenCount = static_cast<std::size_t>(GameScreen::Table) + 1;

    Orvane::Dialogs* Dialogs = nullptr;  // the stack; set by the scene (checked when it is built)

    // The screen's name, which is also its object's ("StartScreen").
    static const char* Name(GameScreen screen);

    // Gives the screen its object; a second call replaces it.
    void SetScreen(GameScreen screen, ZEngine::SceneObject& object) { Screens_[Index(screen)] = &object; }
    // How the player closes the screen when it has a way of its own (the Twitter dialog's
    // cancel); without one a close takes it off the stack.
    void SetCloser(GameScreen screen, std::function<void()> close) {
        Closers_[Index(screen)] = std::move(close);
    }
    // The screen's object, or nullptr before the scene set it.
    ZEngine::SceneObject* Screen(GameScreen screen) const { return Screens_[Index(screen)]; }

    // Shows the screen over the one on top.
    void Open(GameScreen screen);
    // Takes the top screen away, uncovering the one below; nothing when none is open.
    void Close();
    // Takes every screen away.
    void CloseAll();
    // The screen shown, or nullptr when none is open.
    ZEngine::SceneObject* Top() const;
    bool IsTop(GameScreen screen) const { return Top() && Top() == Screen(screen); }
    // The player's close: the top screen's own way out, or Close. False, doing nothing, with
    // no screen open or the start or game-over screen on top.
    bool CloseByPlayer();

    // The name of the first screen (or the stack) the scene left out, or nullptr.
    const char* FirstMissing() const;

  private:
    static constexpr std::size_t Index(GameScreen screen) { return static_cast<std::size_t>(screen); }

    std::array<ZEngine::SceneObject*, ScreenCount> Screens_{};
    std::array<std::function<void()>, ScreenCount> Closers_{};
};
