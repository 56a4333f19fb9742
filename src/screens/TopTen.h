// TopTen: the table screen, opened over the game-over screen. It lists the top-ten rows a page
// at a time (a page's rows side by side in two columns, so that each row's Watch button keeps a
// thumb's height on a phone), best first, each with its rank, score and level; a row whose
// replay is kept has a Watch button, a row without one shows none. More turns to the other
// page, Back closes the screen (as escape does).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "game/RunEnd.h"

namespace ZEngine {
class Button;
class Label;
}  // namespace ZEngine
class ScreenFlow;
class ScreenRun;

class TopTen : public ZEngine::Component {
  public:
    static constexpr int RowsPerPage = 6;
    struct Row {
        ZEngine::Label* Text = nullptr;
        ZEngine::Button* Watch = nullptr;
    };

    ScreenRun* Run = nullptr;           // set by the scene
    ScreenFlow* Screens = nullptr;      // set by the scene
    std::array<Row, RowsPerPage> Rows;  // the page's places, set by the scene
    ZEngine::Button* MoreButton = nullptr;
    ZEngine::Button* BackButton = nullptr;  // centred when there is no other page

    // Shows page (0: the best rows) over the game-over screen of the run under.
    void Open(int page, const RunEnd& under);
    // Watches the replay of the row in place slot of the page.
    void WatchClick(int slot);
    // The other page, when the table has more rows than one page holds.
    void MoreClick();
    // Closes the screen.
    void BackClick();
    int Page() const { return Page_; }

  private:
    void Fill();

    int Page_ = 0;
    RunEnd Under_;  // the game-over screen's run, where watching returns
};
