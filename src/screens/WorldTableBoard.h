// WorldTableBoard: the world-table screen. It shows the best of all time, the best of today's
// daily run and the rows around the player's name, fetched from the server each time it opens,
// and the toggle that turns sending on or off. While the table is off it asks the server
// nothing and says so. Done closes it. Busy is active exactly while the boards are fetched.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "worldtable/WorldTableClient.h"

namespace ZEngine {
class Label;
class SceneObject;
}  // namespace ZEngine
namespace Orvane {
class Dialogs;
}

class WorldTableBoard : public ZEngine::Component {
  public:
    Orvane::Dialogs* Dialogs = nullptr;  // the scene's stack of screens
    ZEngine::Label* AllTimeText = nullptr;
    ZEngine::Label* TodayText = nullptr;
    ZEngine::Label* AroundText = nullptr;
    ZEngine::Label* StatusText = nullptr;  // the name, or why nothing is shown
    ZEngine::Label* ToggleCaption = nullptr;
    ZEngine::SceneObject* Busy = nullptr;  // active while the boards are fetched

    // One "rank. name  score" line per row, the name's own row marked; "No runs yet" for none.
    static std::string Column(const std::string& heading, const std::vector<WorldTableClient::Row>& rows,
                              const std::string& ownName);

    // Turns sending on or off and fetches the boards when it went on.
    void ToggleClick();
    // Pops this screen.
    void DoneClick();

    void OnActivated() override;
    void OnFrame() override;

  private:
    void Refresh();

    unsigned Seen_ = 0;
};
