// Restart: the game-over screen. When the controller announces the end of a run, it fills its
// text with the run's score and level and the top-ten table, the run's own row marked in red, and
// opens itself. The restart button calls the controller's Restart; the Twitter button opens
// the Twitter dialog over this screen. The Facebook button shares the game's link through FB;
// when sharing is switched off (GameSettings) or Facebook cannot be initialised the button is
// hidden and the rest of the screen works.
// Watch plays the replay of the run's own row (shown only when the row has one), and Best runs
// opens the table screen, whose rows have theirs. Coming back from a replay reopens this screen
// on the same run (and the table over it, when the replay was opened there).
#pragma once

#include "engine/core/Component.h"
#include "game/ReplayBook.h"
#include "game/RunEnd.h"

namespace ZEngine {
class Button;
class Label;
class SceneObject;
}  // namespace ZEngine
class ScreenFlow;
class ScreenRun;
struct RunEnd;
class TopTen;

class Restart : public ZEngine::Component {
  public:
    ScreenRun* Run = nullptr;       // set by the scene; its run ends open this screen
    ScreenFlow* Screens = nullptr;  // set by the scene
    ZEngine::Button* FacebookButton = nullptr;
    ZEngine::Label* HighScoresText = nullptr;    // kept for the scene; nothing reads it
    ZEngine::SceneObject* SharePanel = nullptr;  // kept for the scene; nothing reads it
    ZEngine::Label* ShareText = nullptr;         // kept for the scene; nothing reads it
    ZEngine::Label* Text = nullptr;              // receives the score and the table
    ZEngine::Button* WatchButton = nullptr;      // the run's own replay
    ZEngine::Button* TableButton = nullptr;      // opens the table screen; not in a replay's own scene
    ::TopTen* Table = nullptr;                   // the table screen

    // Fills Text: the run's score (level) in red, a heading, then one "score (level)" line per
    // table row, best first. Only a run that entered the table has its row marked; of several
    // equal rows the last one is. Every line ends with a line break.
    void Create();
    // Logs in for publishing, then shares the store link with the game's name and the share
    // text. Goes through the login even when already logged in; an error of the login call is
    // ignored, and a refused login shares nothing.
    void FacebookClick();
    // Opens the Twitter dialog on top of this screen.
    void TwitterClick();
    // Plays the replay of the run's row.
    void WatchClick();
    // Opens the table screen at its first page.
    void TableClick();

    // Listens for the end of the controller's runs; initialises Facebook unless it already is
    // or sharing is switched off, and an error or the switch hides the Facebook button.
    void OnCreate() override;

  private:
    // Fills the text and opens this screen over the others.
    void OnRunEnded(const RunEnd& end);
    // The same, coming back from a replay to where the player was.
    void OnReopened(const ReplayBook::Return& place);
    // The rank of the run's own row in the table; -1 when the run did not enter it.
    int OwnRank() const;

    RunEnd Shown_;  // the run this screen shows
};
