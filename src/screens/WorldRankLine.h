// WorldRankLine: the game-over screen's line on the world table: the name's world rank once the
// server has stored the run, "sending…" while it is under way, "offline, will send later" while
// the server cannot be reached, or why it was refused. Empty while the table is off. The text is
// rebuilt only when the client's state changes, not every frame. Busy is active exactly while
// the run is being sent (scripts wait for it, as for the Twitter dialog's).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ZEngine {
class Label;
class SceneObject;
}  // namespace ZEngine
class WorldTableClient;

class WorldRankLine : public ZEngine::Component {
  public:
    ZEngine::Label* Text = nullptr;        // set by the scene
    ZEngine::SceneObject* Busy = nullptr;  // active while the run is being sent

    // The line for the client's latest run; empty when the table is off or no run was sent.
    static std::string LineFor(const WorldTableClient& table);

    void OnActivated() override;
    void OnFrame() override;

  private:
    void Refresh();

    unsigned Seen_ = 0;  // the client's change count last drawn
};
