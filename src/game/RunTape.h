// RunTape: the run's inputs as they reach it, and a replayed run's source of them. The app
// hands one to the scene's session; the controller and the character report to it. While it
// records, live input plays the run and every tap and command is told to it with the frame part
// it came in (Time::Stage). While it replays, the run takes its taps and commands from the tape
// alone: live taps, pause requests and the start screen's Play change nothing.
// Calls come from inside the frame: no world changes inside them, except through the
// controller's ApplyTapedCommand.
#pragma once

#include <cstdint>

#include "game/RunEnd.h"

class GameControl;
struct RunSession;

class RunTape {
  public:
    // The commands that change a run, apart from taps. Leave: the player left before the run
    // was entered, which enters it as it stands.
    enum class Command : std::uint8_t { Begin, Pause, Resume, Leave };

    // A scene is about to be built (every load): the tape seeds the shared random numbers of
    // its run, and a replay sets whether the run begins at once.
    virtual void SceneStarted(RunSession& session) = 0;
    virtual bool Replaying() const = 0;
    // Recording: a tap reached the run in this frame (while it updates).
    virtual void Tapped() = 0;
    // Replaying: the run is tapped in this frame.
    virtual bool TapNow() = 0;
    // Recording: the command was carried out now.
    virtual void Commanded(Command command) = 0;
    // The controller's frame is done: keys and pads, which act right after it, come in here.
    virtual void AfterControllerFrame(GameControl& control) = 0;
    // Both: the score took a new value; the character died; the run was entered in the table
    // (end.Left: on leaving; a page left may come back and the run go on).
    virtual void ScoreChanged(int score) = 0;
    virtual void Died() = 0;
    virtual void Ended(const RunEnd& end) = 0;

  protected:
    ~RunTape() = default;
};
