// ScreenRun: the run as the screens see it: what their buttons start or end, the run's end that
// the game-over screen shows, and the text a share sends. The controller is this run.
#pragma once

#include <functional>
#include <string>

#include "game/ReplayBook.h"

struct RunEnd;

class ScreenRun {
  public:
    // Starts a run on this scene (the start screen's Play).
    virtual void BeginGame() = 0;
    // Reloads the scene; the new one begins a run at once. Ignored while a replay plays.
    virtual void Restart() = 0;
    // As Restart, into today's daily run.
    virtual void BeginDailyRun() = 0;
    // Ends the run and quits the application where it may.
    virtual void Quit() = 0;
    // Pauses a run in progress and opens the help screen.
    virtual void OpenHelpScreen() = 0;
    // This run's score and level, and whether it entered the top-ten table.
    virtual int Score() const = 0;
    virtual int Level() const = 0;
    virtual bool EnteredTable() const = 0;
    // Calls handler at the end of each run of this scene, once it is in the table.
    virtual void ListenForRunEnd(std::function<void(RunEnd&)> handler) = 0;
    // The replays kept beside the table, which the screens can watch; nullptr when this session
    // keeps none (checking or watching a replay).
    virtual ReplayBook* Replays() const = 0;
    // Calls handler when the scene comes back from watching a replay, with where the player was.
    virtual void ListenForReopen(std::function<void(const ReplayBook::Return&)> handler) = 0;
    // "I just got a score of N in Zandoro!" with this run's score.
    virtual std::string SocialText() const = 0;
    // SocialText followed by " Download it at DownloadLink!".
    virtual std::string SocialTextWithLink() const = 0;
    // The store page and the game's name, which a share names.
    virtual const std::string& StoreLink() const = 0;
    virtual const std::string& Name() const = 0;

  protected:
    ~ScreenRun() = default;
};
