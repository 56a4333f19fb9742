#include "replay/ReplayRecorder.h"

#include "RulesVersion.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/RunSession.h"
#include "rules/DailyRun.h"

using namespace ZEngine;

namespace {
constexpr std::size_t FramesReserved = 1u << 18;  // over an hour at 60 Hz before any growth
constexpr std::size_t InputsReserved = 1u << 14;
}  // namespace

ReplayRecorder::ReplayRecorder() {
    Take_.Frames.reserve(FramesReserved);
    Take_.Inputs.reserve(InputsReserved);
    Take_.Marks.reserve(InputsReserved);
}

void ReplayRecorder::SceneStarted(RunSession& session) {
    Take_.Frames.clear();
    Take_.Inputs.clear();
    Take_.Marks.clear();
    Take_.RulesVersion = ZandoroRulesVersion;
    Take_.Day = session.NextDay;
    session.NextDay = 0;
    session.Day = Take_.Day;
    // The daily run begins at once: its seed decides from its first frame.
    if (Take_.Day) session.GameStarted = true;
    Take_.Seed = Take_.Day ? DailyRun::SeedOf(Take_.Day) : static_cast<std::uint32_t>(Random::Generator()());
    Random::Seed(Take_.Seed);
    Take_.BeginsAtOnce = session.GameStarted;
    Take_.Player = "person";
    Take_.Outcome = {};
    Taking_ = true;
    if (Started_) Started_();
}

void ReplayRecorder::PlayedBy(const std::string& name) {
    if (Taking_ && Take_.Player != name) Take_.Player = name;
}

void ReplayRecorder::FrameBegan(float seconds) {
    if (Taking_) Take_.Frames.push_back(seconds);
}

std::uint32_t ReplayRecorder::FrameNow() const {
    const auto frames = static_cast<std::uint32_t>(Take_.Frames.size());
    if (Time::CurrentStage() == Time::Stage::Start || frames == 0) return frames;
    return frames - 1;
}

void ReplayRecorder::Note(Replay::InputKind kind) {
    if (!Taking_) return;
    Take_.Inputs.push_back({FrameNow(), kind, Time::CurrentStage()});
}

void ReplayRecorder::Tapped() {
    // Two controls jumping in one frame make one jump: the tape holds one tap a frame, as the
    // player reads it.
    const auto& inputs = Take_.Inputs;
    if (Taking_ && !inputs.empty() && inputs.back().Kind == Replay::InputKind::Tap &&
        inputs.back().Frame == FrameNow())
        return;
    Note(Replay::InputKind::Tap);
}

void ReplayRecorder::Commanded(Command command) {
    switch (command) {
        case Command::Begin:
            Note(Replay::InputKind::Begin);
            break;
        case Command::Pause:
            Note(Replay::InputKind::Pause);
            break;
        case Command::Resume:
            Note(Replay::InputKind::Resume);
            break;
        case Command::Leave:
            Note(Replay::InputKind::Leave);
            break;
    }
}

void ReplayRecorder::ScoreChanged(int score) {
    if (Taking_) Take_.Marks.push_back({FrameNow(), Replay::MarkKind::Score, score});
}

void ReplayRecorder::Died() {
    if (Taking_) Take_.Marks.push_back({FrameNow(), Replay::MarkKind::Died, 0});
}

void ReplayRecorder::Ended(const RunEnd& end) {
    if (!Taking_) return;
    Taking_ = false;
    Take_.Outcome = {
        .Score = end.Score, .Level = end.Level, .Walls = end.Walls, .Seconds = end.Seconds, .Left = end.Left};
    if (end.Left) {
        if (Finished_) Finished_(Take_, end);
        // A page left in mid-run may come back: the take goes on without the leave, and a later
        // end gives the whole run.
        if (!Take_.Inputs.empty() && Take_.Inputs.back().Kind == Replay::InputKind::Leave)
            Take_.Inputs.pop_back();
        Take_.Outcome = {};
        Taking_ = true;
        return;
    }
    Last_ = Take_;
    if (Finished_) Finished_(*Last_, end);
}
