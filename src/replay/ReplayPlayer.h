// ReplayPlayer: the tape of a replay being played (RunTape). It seeds the scene as the recorded
// one was, hands the run its taps and carries out its commands in the frame and stage they came
// in, and compares what the run does with the recording: the first score, death or tap that
// does not come as recorded is where the replay parted, kept as a message naming the frame.
// The caller runs the frames with the recorded lengths and calls BeginFrame and AtStage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "game/RunTape.h"
#include "replay/Replay.h"

class ReplayPlayer : public RunTape {
  public:
    // replay must outlive the player.
    explicit ReplayPlayer(const Replay& replay) : Replay_(replay) {}

    // Frame index is about to run: records as parted what the recording had before it and the
    // run did not do.
    void BeginFrame(std::uint32_t index);
    // Carries out the commands recorded at this stage of the current frame (Start, Ui, Late).
    void AtStage(GameControl& control, ZEngine::Time::Stage stage);
    // The current frame is over: carries out a leave recorded after it.
    void AfterFrame(GameControl& control);
    // The run has been entered in the table (its result is Result()).
    bool RunEnded() const { return Ended_.has_value(); }
    const std::optional<RunEnd>& Result() const { return Ended_; }
    // The first difference from the recording: "frame F: ...". Empty while none.
    const std::string& Parted() const { return Parted_; }

    // RunTape
    void SceneStarted(RunSession& session) override;
    bool Replaying() const override { return true; }
    void Tapped() override {}
    bool TapNow() override;
    void Commanded(Command) override {}
    void AfterControllerFrame(GameControl& control) override {
        AtStage(control, ZEngine::Time::Stage::Hooks);
    }
    void ScoreChanged(int score) override;
    void Died() override;
    void Ended(const RunEnd& end) override { Ended_ = end; }

  private:
    void Part(std::uint32_t frame, const std::string& what);
    // A mark as the recording has it ("the score 1200 at frame 300").
    std::string Recorded(std::size_t mark) const;
    void Came(Replay::MarkKind kind, int value, const char* did);

    const Replay& Replay_;
    std::uint32_t Frame_ = 0;
    std::size_t NextInput_ = 0;
    std::size_t NextMark_ = 0;
    std::optional<RunEnd> Ended_;
    std::string Parted_;
};
