// PausedOverlay: says that a run is paused and how to go on. While a run is paused and no screen
// is open (paused by the player, by escape, or by the game itself when the window lost the focus
// or the tab was hidden) it shows "Paused" over a dimmed view, under the run's labels and buttons,
// which stay usable. A tap or click on it resumes, once it has shown for GuardSeconds: a tap
// already under way as the game paused itself does not resume at once. The tap that resumes is
// the overlay's, never a jump. It lives on an object that is always active (the controller's).
#pragma once

#include "engine/core/Component.h"

namespace ZEngine {
class Button;
class SceneObject;
}
class GameControl;

class PausedOverlay : public ZEngine::Component {
public:
    static constexpr double GuardSeconds = 0.4;  // of unscaled time: paused time stands still

    GameControl* Control = nullptr;        // set by the scene
    ZEngine::Button* Overlay = nullptr;    // the full-view panel with the texts; set by the scene

    // Binds the overlay's click to the guarded resume.
    void OnFirstFrame() override;
    // Shows the overlay while a run is paused with no screen open, hides it otherwise.
    void OnFrame() override;

    // Resumes the run, unless the overlay has shown for less than GuardSeconds or is hidden.
    void OnOverlayClicked();

private:
    double ShownAt_ = 0.0;  // unscaled time at which the overlay last appeared
};
