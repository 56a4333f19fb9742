// Replays of whole runs played by the program, checked as a server would check them: they
// reproduce their results at any frame rate, with uneven frames, for every player model, a
// first run from the start screen and a restarted one alike; a replay that was tampered with
// comes out differently and says where; one of other rules is refused unplayed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../game/RealGameScene.h"
#include "app/GameRunner.h"
#include "engine/core/RegularFile.h"
#include "engine/runtime/Settings.h"
#include "persistence/Scores.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayShelf.h"
#include "support/BotRun.h"

using namespace ZEngine;

namespace {

struct Play {
    const char* name;
    std::uint64_t seed;
    double frameRate;
    bool uneven;
    const char* model;
    double seconds;
};

// The last finished run of a headless program run as the command line would have it.
Replay Recorded(const Play& play) {
    const BotRun run{.model = play.model,
                     .seed = play.seed,
                     .seconds = play.seconds,
                     .frameRate = play.frameRate,
                     .unevenFrames = play.uneven,
                     .dataDir = gametest::ProcessDataDir("zandoro-replay-check-")};
    gametest::UseEmptyDataDirectory(run.dataDir);
    const BotRun::Played played = run.Play();
    EXPECT_EQ(played.status, 0);
    EXPECT_TRUE(played.lastRun.has_value()) << play.name << ": no run finished";
    return played.lastRun.value_or(Replay{});
}

ReplayCheck Checked(const Replay& replay) {
    const std::vector<std::uint8_t> bytes = ReplayFile::Write(replay);
    return ReplayCheck::Run({bytes.data(), bytes.size()});
}

}  // namespace

TEST(ReplayCheck, RunsReproduceTheirResultsAtEveryRateAndForEveryPlayer) {
    const Play plays[] = {
        {"novice at 60 Hz, the first run", 3, 60.0, false, "novice", 20.0},
        {"casual at 24 Hz, uneven", 5, 24.0, true, "casual", 240.0},
        {"expert at 144 Hz, uneven", 8, 144.0, true, "expert", 600.0},
        {"novice at 240 Hz, a restarted run", 13, 240.0, false, "novice", 60.0},
        {"novice at 75 Hz, uneven, a restarted run", 21, 75.0, true, "novice", 120.0},
    };
    bool sawRestart = false, sawFirst = false;
    for (const Play& play : plays) {
        const Replay replay = Recorded(play);
        if (replay.Frames.empty()) continue;
        (replay.BeginsAtOnce ? sawRestart : sawFirst) = true;
        EXPECT_EQ(replay.Player, std::string("bot:") + play.model) << play.name;
        const ReplayCheck check = Checked(replay);
        EXPECT_EQ(check.verdict, ReplayCheck::Verdict::Reproduced) << play.name << ": " << check.message;
        EXPECT_EQ(check.result, replay.Outcome) << play.name;
        EXPECT_GT(replay.Outcome.Seconds, 0.0) << play.name;
    }
    EXPECT_TRUE(sawFirst) << "a first run, begun with Play on the start screen";
    EXPECT_TRUE(sawRestart) << "a restarted run";
}

TEST(ReplayCheck, PausesFromKeysButtonsAndTheHelpScreenReplayWhereTheyCameIn) {
    const std::string dataDir = gametest::ProcessDataDir("zandoro-replay-pauses-");
    gametest::UseEmptyDataDirectory(dataDir);
    Settings::SetDataDirectoryOverride(dataDir);
    const std::string script = dataDir + "/pauses.txt";
    // Keys act in the frame's OnFrame part, clicks before it: both must replay where they came.
    std::ofstream(script)
        << "wait 0.5\nclick StartScreen/PlayButton\nautoplay on\nwait 4.3\nkey p\nwait 1.1\nkey p\nwait 3.7\n"
           "click RunDisplay/PauseButton\nwait 0.9\nclick RunDisplay/PlayButton\nwait 2.2\n"
           "click RunDisplay/HelpButton\nwait 0.5\nclick HelpScreen/DoneButton\nkey p\nwait 1.5\n"
           "autoplay off\nwait-active RestartScreen 60\n";
    CommandLineOptions options;
    options.headless = true;
    options.seed = 31;
    options.script = script;
    options.dataDir = dataDir;
    options.unevenFrames = true;
    Replay replay;
    {
        GameRunner runner(options, {});
        ASSERT_EQ(runner.Run(), 0);
        ASSERT_TRUE(runner.Tape().Last().has_value());
        replay = *runner.Tape().Last();
    }
    std::size_t pauses = 0;
    for (const Replay::Input& in : replay.Inputs) pauses += in.Kind == Replay::InputKind::Pause;
    EXPECT_EQ(pauses, 3u) << "p, the pause button, the help screen";
    EXPECT_EQ(replay.Player, "bot");
    const ReplayCheck check = Checked(replay);
    EXPECT_EQ(check.verdict, ReplayCheck::Verdict::Reproduced) << check.message;
    EXPECT_EQ(check.result, replay.Outcome);
}

TEST(ReplayCheck, ATamperedReplayComesOutDifferentlyAndSaysWhere) {
    const Replay recorded = Recorded({"casual", 4, 60.0, false, "casual", 120.0});
    ASSERT_FALSE(recorded.Frames.empty());

    // The taps of the second half taken out: the run parts from the recording after the first
    // of them, at the next wall at the latest.
    Replay fewerTaps = recorded;
    const auto half = static_cast<std::uint32_t>(recorded.Frames.size() / 2);
    const auto taps = std::erase_if(fewerTaps.Inputs, [&](const Replay::Input& in) {
        return in.Kind == Replay::InputKind::Tap && in.Frame >= half;
    });
    ASSERT_GT(taps, 0u);
    ReplayCheck check = Checked(fewerTaps);
    EXPECT_EQ(check.verdict, ReplayCheck::Verdict::Differed);
    ASSERT_EQ(check.message.rfind("frame ", 0), 0u) << check.message;
    EXPECT_GE(std::stoul(check.message.substr(6)), half) << check.message;
    EXPECT_LT(check.result.Score, recorded.Outcome.Score) << check.message;

    // A better score claimed than was played.
    Replay boasted = recorded;
    boasted.Outcome.Score += 100;
    check = Checked(boasted);
    EXPECT_EQ(check.verdict, ReplayCheck::Verdict::Differed);
    EXPECT_NE(check.message.find("the recording has score=" + std::to_string(boasted.Outcome.Score)),
              std::string::npos)
        << check.message;
    EXPECT_EQ(check.result, recorded.Outcome);

    // Cut before the run ended.
    Replay cut = recorded;
    cut.Frames.resize(cut.Frames.size() / 2);
    std::erase_if(cut.Inputs, [&](const Replay::Input& in) { return in.Frame >= cut.Frames.size(); });
    std::erase_if(cut.Marks, [&](const Replay::Mark& m) { return m.Frame >= cut.Frames.size(); });
    check = Checked(cut);
    EXPECT_EQ(check.verdict, ReplayCheck::Verdict::Differed);
    EXPECT_NE(check.message.find("had not ended"), std::string::npos) << check.message;
}

TEST(ReplayCheck, AReplayOfOtherRulesIsRefusedUnplayed) {
    Replay other;
    other.RulesVersion = 1;
    other.Frames.assign(10, 1.0f / 60.0f);
    const ReplayCheck check = Checked(other);
    EXPECT_EQ(check.verdict, ReplayCheck::Verdict::Refused);
    EXPECT_NE(check.message.find("other rules"), std::string::npos) << check.message;
}

// A run cut short by leaving (here the end of --seconds, as closing the window would) enters the
// table, and its replay beside the table checks to that row, reported as left: in mid-run and in
// the wait after the death alike.
TEST(ReplayCheck, ARunEnteredOnLeavingChecksToItsRowAsLeft) {
    struct Case {
        const char* name;
        double seconds;
        bool dead;  // the character had died when the player left
    };
    // The casual player's first run of seed 1 at 60 Hz dies about 31.5 s in; it would be entered 4 s later.
    const Case cases[] = {{"in mid-run", 20.0, false}, {"after the death", 33.5, true}};
    for (const Case& c : cases) {
        const std::string dataDir = gametest::ProcessDataDir("zandoro-replay-left-");
        gametest::UseEmptyDataDirectory(dataDir);
        const BotRun::Played played = BotRun{.seconds = c.seconds, .dataDir = dataDir}.Play();
        ASSERT_EQ(played.status, 0) << c.name;
        ASSERT_FALSE(played.lastRun.has_value()) << c.name << ": the run ended by itself";
        ASSERT_EQ(Scores::Instance().TopScores.size(), 1u) << c.name;
        const std::optional<std::string> file = ReplayShelf::FileOf(Scores::Instance(), 0);
        ASSERT_TRUE(file.has_value()) << c.name << ": no replay beside the row";
        const std::optional<std::string> bytes = RegularFile::Read(*file, ReplayFile::MaxFileBytes);
        ASSERT_TRUE(bytes.has_value());
        const ReplayCheck check =
            ReplayCheck::Run({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
        EXPECT_EQ(check.verdict, ReplayCheck::Verdict::Reproduced) << c.name << ": " << check.message;
        EXPECT_TRUE(check.result.Left) << c.name;
        EXPECT_EQ(check.result.Score, Scores::Instance().TopScores[0].Score) << c.name;
        EXPECT_EQ(check.result.Level, Scores::Instance().TopScores[0].Level) << c.name;
        EXPECT_EQ(check.replay->Marks.back().Kind == Replay::MarkKind::Died, c.dead) << c.name;
        EXPECT_NE(check.About().find("end=left"), std::string::npos) << check.About();
    }
}
