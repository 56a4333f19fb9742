// WorldTableQuestion: asks once whether the player's runs go on the world table, after the first
// run that entered the top ten (only when the game names a world table server). It opens over the
// game-over screen with a name to go under; Join stores the choice with the name and sends that
// run, Not now stores a no. A name the table would refuse keeps the screen open with the reason.
// Closing it otherwise (escape) answers nothing: it is asked again after the next top-ten run.
#pragma once

#include "engine/core/Component.h"

namespace ZEngine {
class InputField;
class Label;
}  // namespace ZEngine
class GameControl;
namespace Orvane {
class Dialogs;
}
struct RunEnd;

class WorldTableQuestion : public ZEngine::Component {
  public:
    GameControl* Control = nullptr;            // set by the scene; its run ends may open this screen
    Orvane::Dialogs* Dialogs = nullptr;        // the scene's screen stack, set by the scene
    ZEngine::InputField* NameField = nullptr;  // the name to go under, filled with the offered one
    ZEngine::Label* Message = nullptr;         // why a name cannot be used

    // Stores a yes under the field's name and closes; a refused name only shows the reason.
    void JoinClick();
    // Stores a no and closes.
    void NotNowClick();

    void OnCreate() override;

  private:
    void OnRunEnded(const RunEnd& end);
};
