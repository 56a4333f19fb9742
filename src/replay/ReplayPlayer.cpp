/*
 * Plays a recording back into a live run with two cursors that only move forward, one over the
 * recorded inputs and one over the recorded marks. BeginFrame sets the frame both are compared
 * with, so it comes before AtStage and TapNow of that frame, and AfterFrame comes last. Scores and
 * deaths are checked against the marks, and the first difference stays in Parted_. Nothing rewinds
 * the cursors, so a player serves one run.
 */
#include "replay/ReplayPlayer.h"

#include "engine/core/Random.h"
#include "game/GameControl.h"
#include "game/RunSession.h"

using namespace ZEngine;

void ReplayPlayer::SceneStarted(RunSession& session) {
    Random::Seed(Replay_.Seed);
    session.GameStarted = Replay_.BeginsAtOnce;
    session.Day = Replay_.Day;
}

void ReplayPlayer::BeginFrame(std::uint32_t index) {
    Frame_ = index;
    const auto& inputs = Replay_.Inputs;
    // Inputs left over from earlier frames are passed over, or they would block the ones behind
    // them. A tap among them is a difference, as TapNow never handed it out.
    while (NextInput_ < inputs.size() && inputs[NextInput_].Frame < index) {
        if (inputs[NextInput_].Kind == Replay::InputKind::Tap)
            Part(inputs[NextInput_].Frame, "the recorded tap did not reach the run (it was not in play)");
        ++NextInput_;
    }
    // Strictly earlier, since a mark of frame index itself can still come while that frame runs.
    if (NextMark_ < Replay_.Marks.size() && Replay_.Marks[NextMark_].Frame < index) {
        Part(Replay_.Marks[NextMark_].Frame, Recorded(NextMark_) + " did not come");
        ++NextMark_;
    }
}

void ReplayPlayer::AtStage(GameControl& control, Time::Stage stage) {
    const auto& inputs = Replay_.Inputs;
    // Only the input at the cursor counts, which keeps the recorded order: with a tap and then a
    // pause in frame 10, the pause waits until TapNow has taken the tap.
    while (NextInput_ < inputs.size() && inputs[NextInput_].Frame == Frame_ &&
           inputs[NextInput_].Stage == stage && inputs[NextInput_].Kind != Replay::InputKind::Tap &&
           inputs[NextInput_].Kind != Replay::InputKind::Leave) {
        switch (inputs[NextInput_].Kind) {
            case Replay::InputKind::Begin:
                control.ApplyTapedCommand(Command::Begin);
                break;
            case Replay::InputKind::Pause:
                control.ApplyTapedCommand(Command::Pause);
                break;
            case Replay::InputKind::Resume:
                control.ApplyTapedCommand(Command::Resume);
                break;
            case Replay::InputKind::Tap:
            case Replay::InputKind::Leave:
                break;
        }
        ++NextInput_;
    }
}

void ReplayPlayer::AfterFrame(GameControl& control) {
    const auto& inputs = Replay_.Inputs;
    // The player left between frames: whatever the frame did came first.
    if (NextInput_ < inputs.size() && inputs[NextInput_].Frame == Frame_ &&
        inputs[NextInput_].Kind == Replay::InputKind::Leave) {
        ++NextInput_;
        control.ApplyTapedCommand(Command::Leave);
    }
}

bool ReplayPlayer::TapNow() {
    const auto& inputs = Replay_.Inputs;
    if (NextInput_ >= inputs.size()) return false;
    const Replay::Input& next = inputs[NextInput_];
    // The stage is not compared: the first call in the frame that finds the tap next gets it,
    // once.
    if (next.Frame != Frame_ || next.Kind != Replay::InputKind::Tap) return false;
    ++NextInput_;
    return true;
}

std::string ReplayPlayer::Recorded(std::size_t mark) const {
    const Replay::Mark& m = Replay_.Marks[mark];
    const std::string at = " at frame " + std::to_string(m.Frame);
    if (m.Kind == Replay::MarkKind::Died) return "the recorded death" + at;
    return "the recorded score " + std::to_string(m.Value) + at;
}

void ReplayPlayer::Came(Replay::MarkKind kind, int value, const char* did) {
    const auto& marks = Replay_.Marks;
    if (NextMark_ < marks.size()) {
        const Replay::Mark& expected = marks[NextMark_];
        if (expected.Kind == kind && expected.Value == value && expected.Frame == Frame_) {
            ++NextMark_;
            return;
        }
        Part(Frame_, std::string(did) + "; the recording has " + Recorded(NextMark_));
        // A mark due by now is used up by the mismatch, a later one stays: a score at frame 298
        // leaves a mark of frame 300 to be met.
        if (expected.Frame <= Frame_) ++NextMark_;
        return;
    }
    Part(Frame_, std::string(did) + " after the recording's last mark");
}

void ReplayPlayer::ScoreChanged(int score) {
    Came(Replay::MarkKind::Score, score, ("the score became " + std::to_string(score)).c_str());
}

void ReplayPlayer::Died() { Came(Replay::MarkKind::Died, 0, "the character died"); }

void ReplayPlayer::Part(std::uint32_t frame, const std::string& what) {
    if (Parted_.empty()) Parted_ = "frame " + std::to_string(frame) + ": " + what;
}
