/*
 * Turns submitted bytes into a verdict in stages, the cheap ones first: read, compare the rules,
 * weigh the frame times, and only then play the run. The first stage that refuses leaves its
 * reason in the verdict and ends the work, so reproduced is set only after a replay has matched.
 */
#include "server/RunVerifier.h"

#include <numeric>

#include "replay/ReplayCheck.h"
#include "replay/ReplayFile.h"

std::string RunVerifier::Implausible(const Replay& replay) const {
    // The 0.0 makes the sum a double; an int 0 would cut off the fraction at each step. 3,600
    // frames of 1/60 s give 60 s and a mean of about 0.0167 s, well above the default 0.002 s.
    const double gameSeconds = std::accumulate(replay.Frames.begin(), replay.Frames.end(), 0.0);
    if (gameSeconds > Limits_.maxGameSeconds)
        return "the replay claims " + std::to_string(static_cast<long>(gameSeconds)) +
               " s of play; the longest taken is " +
               std::to_string(static_cast<long>(Limits_.maxGameSeconds)) + " s";
    if (!replay.Frames.empty() &&
        gameSeconds / static_cast<double>(replay.Frames.size()) < Limits_.shortestMeanFrame)
        return "the replay's frames are shorter than any display shows (its clock was slowed)";
    return {};
}

RunVerifier::Verdict RunVerifier::Verify(std::span<const std::uint8_t> bytes) {
    Verdict verdict;
    try {
        verdict.replay = ReplayFile::Read(bytes);
    } catch (const ReplayFile::Error& e) {
        verdict.reason = std::string("not a replay: ") + e.what();
        return verdict;
    }
    verdict.reason = ReplayCheck::RulesRefusal(*verdict.replay);
    if (verdict.reason.empty()) verdict.reason = Implausible(*verdict.replay);
    if (!verdict.reason.empty()) return verdict;

    // Taken after the cheap checks, so a replay they refuse never waits for one being played.
    std::lock_guard turn(Turn_);
    const ReplayCheck check = ReplayCheck::Play(*verdict.replay, {.wallSeconds = Limits_.wallSeconds});
    switch (check.verdict) {
        case ReplayCheck::Verdict::Reproduced:
            verdict.reproduced = true;
            break;
        case ReplayCheck::Verdict::Differed:
            verdict.reason = "the replay does not reproduce its score: " + check.message;
            break;
        case ReplayCheck::Verdict::Refused:
            verdict.reason = "the replay could not be checked: " + check.message;
            break;
    }
    return verdict;
}
