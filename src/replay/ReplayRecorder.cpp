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
    take_.Frames.reserve(FramesReserved);
    take_.Inputs.reserve(InputsReserved);
    take_.Marks.reserve(InputsReserved);
}

void ReplayRecorder::SceneStarted(RunSession& session) {
    take_.Frames.clear();
    take_.Inputs.clear();
    take_.Marks.clear();
    take_.RulesVersion = ZandoroRulesVersion;
    take_.Day = session.NextDay;
    session.NextDay = 0;
    session.Day = take_.Day;
    // The daily run begins at once: its seed decides from its first frame.
    if (take_.Day) session.GameStarted = true;
    take_.Seed = take_.Day ? DailyRun::SeedOf(take_.Day) : static_cast<std::uint32_t>(Random::Generator()());
    Random::Seed(take_.Seed);
    take_.BeginsAtOnce = session.GameStarted;
    take_.Player = "person";
    take_.Outcome = {};
    taking_ = true;
}

void ReplayRecorder::PlayedBy(const std::string& name) {
    if (taking_ && take_.Player != name) take_.Player = name;
}

void ReplayRecorder::FrameBegan(float seconds) {
    if (taking_) take_.Frames.push_back(seconds);
}

std::uint32_t ReplayRecorder::FrameNow() const {
    const auto frames = static_cast<std::uint32_t>(take_.Frames.size());
    if (Time::CurrentStage() == Time::Stage::Start || frames == 0) return frames;
    return frames - 1;
}

void ReplayRecorder::Note(Replay::InputKind kind) {
    if (!taking_) return;
    take_.Inputs.push_back({FrameNow(), kind, Time::CurrentStage()});
}

void ReplayRecorder::Tapped() {
    // Two controls jumping in one frame make one jump: the tape holds one tap a frame, as the
    // player reads it.
    const auto& inputs = take_.Inputs;
    if (taking_ && !inputs.empty() && inputs.back().Kind == Replay::InputKind::Tap && inputs.back().Frame == FrameNow())
        return;
    Note(Replay::InputKind::Tap);
}

void ReplayRecorder::Commanded(Command command) {
    switch (command) {
    case Command::Begin: Note(Replay::InputKind::Begin); break;
    case Command::Pause: Note(Replay::InputKind::Pause); break;
    case Command::Resume: Note(Replay::InputKind::Resume); break;
    case Command::Leave: Note(Replay::InputKind::Leave); break;
    }
}

void ReplayRecorder::ScoreChanged(int score) {
    if (taking_) take_.Marks.push_back({FrameNow(), Replay::MarkKind::Score, score});
}

void ReplayRecorder::Died() {
    if (taking_) take_.Marks.push_back({FrameNow(), Replay::MarkKind::Died, 0});
}

void ReplayRecorder::Ended(const RunEnd& end) {
    if (!taking_) return;
    taking_ = false;
    take_.Outcome = {.Score = end.Score, .Level = end.Level, .Walls = end.Walls, .Seconds = end.Seconds, .Left = end.Left};
    if (end.Left) {
        if (finished_) finished_(take_, end);
        // A page left in mid-run may come back: the take goes on without the leave, and a later
        // end gives the whole run.
        if (!take_.Inputs.empty() && take_.Inputs.back().Kind == Replay::InputKind::Leave) take_.Inputs.pop_back();
        take_.Outcome = {};
        taking_ = true;
        return;
    }
    last_ = take_;
    if (finished_) finished_(*last_, end);
}
