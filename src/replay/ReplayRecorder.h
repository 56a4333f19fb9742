// ReplayRecorder: puts every run the program plays on tape (RunTape), as it is played. Each
// scene build starts a take: the shared random numbers are seeded afresh with a seed drawn from
// them (or the day's, for a daily run), and the take holds that seed, each frame's length and
// every tap and command with its frame and stage. When the run has been entered in the table
// the take becomes a Replay and goes to the finished handler. A run entered as the player left
// ends its replay with the leave (and the take goes on, for a page that comes back); a scene
// left for another before its run ended leaves no replay.
// Room for a long run is made when a take starts, so recording a frame allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/RunTape.h"
#include "replay/Replay.h"

class ReplayRecorder : public RunTape {
  public:
    using Finished = std::function<void(const Replay& replay, const RunEnd& end)>;
    using Started = std::function<void()>;

    ReplayRecorder();

    // Called with every finished run's replay, before the controller announces the run's end.
    void OnFinished(Finished handler) { Finished_ = std::move(handler); }
    // Called as each take starts, before its first frame.
    void OnStarted(Started handler) { Started_ = std::move(handler); }
    // The bot played in this frame, as name ("bot", "bot:novice"...): the take is marked so.
    void PlayedBy(const std::string& name);
    // A frame has begun and lasts seconds (unscaled): the engine's Ui stage calls this.
    void FrameBegan(float seconds);
    // The last replay of a run that ended by itself (not on leaving), if any.
    const std::optional<Replay>& Last() const { return Last_; }

    // RunTape
    void SceneStarted(RunSession& session) override;
    bool Replaying() const override { return false; }
    void Tapped() override;
    bool TapNow() override { return false; }
    void Commanded(Command command) override;
    void AfterControllerFrame(GameControl&) override {}
    void ScoreChanged(int score) override;
    void Died() override;
    void Ended(const RunEnd& end) override;

  private:
    // The frame an input coming in now belongs to: the next one before its clock starts.
    std::uint32_t FrameNow() const;
    void Note(Replay::InputKind kind);

    Replay Take_;
    bool Taking_ = false;  // a scene's run is on tape and has not ended
    Finished Finished_;
    Started Started_;
    std::optional<Replay> Last_;
};
