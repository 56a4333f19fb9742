#include "replay/ReplayPlayer.h"

#include "engine/core/Random.h"
#include "game/GameControl.h"
#include "game/RunSession.h"

using namespace ZEngine;

void ReplayPlayer::SceneStarted(RunSession& session) {
    Random::Seed(replay_.Seed);
    session.GameStarted = replay_.BeginsAtOnce;
    session.Day = replay_.Day;
}

void ReplayPlayer::BeginFrame(std::uint32_t index) {
    frame_ = index;
    const auto& inputs = replay_.Inputs;
    while (nextInput_ < inputs.size() && inputs[nextInput_].Frame < index) {
        if (inputs[nextInput_].Kind == Replay::InputKind::Tap)
            Part(inputs[nextInput_].Frame, "the recorded tap did not reach the run (it was not in play)");
        ++nextInput_;
    }
    if (nextMark_ < replay_.Marks.size() && replay_.Marks[nextMark_].Frame < index) {
        Part(replay_.Marks[nextMark_].Frame, Recorded(nextMark_) + " did not come");
        ++nextMark_;
    }
}

void ReplayPlayer::AtStage(GameControl& control, Time::Stage stage) {
    const auto& inputs = replay_.Inputs;
    while (nextInput_ < inputs.size() && inputs[nextInput_].Frame == frame_ && inputs[nextInput_].Stage == stage &&
           inputs[nextInput_].Kind != Replay::InputKind::Tap && inputs[nextInput_].Kind != Replay::InputKind::Leave) {
        switch (inputs[nextInput_].Kind) {
        case Replay::InputKind::Begin: control.ApplyTapedCommand(Command::Begin); break;
        case Replay::InputKind::Pause: control.ApplyTapedCommand(Command::Pause); break;
        case Replay::InputKind::Resume: control.ApplyTapedCommand(Command::Resume); break;
        case Replay::InputKind::Tap:
        case Replay::InputKind::Leave: break;
        }
        ++nextInput_;
    }
}

void ReplayPlayer::AfterFrame(GameControl& control) {
    const auto& inputs = replay_.Inputs;
    // The player left between frames: whatever the frame did came first.
    if (nextInput_ < inputs.size() && inputs[nextInput_].Frame == frame_ && inputs[nextInput_].Kind == Replay::InputKind::Leave) {
        ++nextInput_;
        control.ApplyTapedCommand(Command::Leave);
    }
}

bool ReplayPlayer::TapNow() {
    const auto& inputs = replay_.Inputs;
    if (nextInput_ >= inputs.size()) return false;
    const Replay::Input& next = inputs[nextInput_];
    if (next.Frame != frame_ || next.Kind != Replay::InputKind::Tap) return false;
    ++nextInput_;
    return true;
}

std::string ReplayPlayer::Recorded(std::size_t mark) const {
    const Replay::Mark& m = replay_.Marks[mark];
    const std::string at = " at frame " + std::to_string(m.Frame);
    if (m.Kind == Replay::MarkKind::Died) return "the recorded death" + at;
    return "the recorded score " + std::to_string(m.Value) + at;
}

void ReplayPlayer::Came(Replay::MarkKind kind, int value, const char* did) {
    const auto& marks = replay_.Marks;
    if (nextMark_ < marks.size()) {
        const Replay::Mark& expected = marks[nextMark_];
        if (expected.Kind == kind && expected.Value == value && expected.Frame == frame_) {
            ++nextMark_;
            return;
        }
        Part(frame_, std::string(did) + "; the recording has " + Recorded(nextMark_));
        if (expected.Frame <= frame_) ++nextMark_;
        return;
    }
    Part(frame_, std::string(did) + " after the recording's last mark");
}

void ReplayPlayer::ScoreChanged(int score) {
    Came(Replay::MarkKind::Score, score, ("the score became " + std::to_string(score)).c_str());
}

void ReplayPlayer::Died() { Came(Replay::MarkKind::Died, 0, "the character died"); }

void ReplayPlayer::Part(std::uint32_t frame, const std::string& what) {
    if (parted_.empty()) parted_ = "frame " + std::to_string(frame) + ": " + what;
}
