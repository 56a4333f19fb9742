// Watching replays: a recorded run played in a real window (the tests' dummy video driver) by
// the viewer --replay opens, its keys pressed through SDL's own event queue, and a replay opened
// from the game-over screen and the table screen of the game itself, where leaving comes back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../game/RealGameScene.h"
#include "app/GameRunner.h"
#include "app/ReplayViewer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Settings.h"
#include "engine/ui/Label.h"
#include "persistence/Scores.h"
#include "support/BotRun.h"

using namespace ZEngine;

namespace {

constexpr double Refresh = 1.0 / 60.0;  // the turns of the viewer's window

// The casual player's first run of seed 1: it dies about 31 s in, 1,900 frames or so.
Replay RecordedRun(const std::string& dataDir) {
    gametest::UseEmptyDataDirectory(dataDir);
    const BotRun::Played played = BotRun{.seconds = 40.0, .dataDir = dataDir}.Play();
    EXPECT_EQ(played.status, 0);
    EXPECT_TRUE(played.lastRun.has_value());
    return played.lastRun.value_or(Replay{});
}

void PressKey(SDL_Keycode key) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

// A finger's tap at a point of the window (0 to 1 across and down), over two turns.
void TapAt(ReplayViewer& viewer, float x, float y) {
    for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
        viewer.Turn(Refresh);
    }
}

std::string PauseCaption() {
    const SceneObject* caption = Scene::Current()->Find("WatchControls/PauseButton/Caption");
    return caption ? caption->GetComponent<Label>()->Text() : "no caption";
}

CommandLineOptions Window() {
    CommandLineOptions options;
    // Small, and inside the dummy display, so that the window keeps its size.
    options.width = 640;
    options.height = 360;
    return options;
}

// Turns until frames more frames have played (or the run ended); returns the turns it took.
int TurnsToPlay(ReplayViewer& viewer, std::uint32_t frames) {
    const std::uint32_t until = viewer.Watch().NextFrame() + frames;
    int turns = 0;
    while (viewer.Watch().NextFrame() < until && !viewer.Watch().Ended() && turns < 100000) {
        EXPECT_TRUE(viewer.Turn(Refresh));
        ++turns;
    }
    return turns;
}

}  // namespace

TEST(ReplayWatch, AWindowPlaysTheRecordingToItsResultPausesDoublesAndLeaves) {
    const Replay replay = RecordedRun(gametest::ProcessDataDir("zandoro-watch-window-"));
    ASSERT_GT(replay.Frames.size(), 1000u);
    Application::ClearQuit();
    ReplayViewer viewer(Window(), replay);

    const int normal = TurnsToPlay(viewer, 300);
    // The recording's frames were a 60 Hz display's, as the window's turns are.
    EXPECT_NEAR(normal, 300, 3);

    PressKey(SDLK_p);
    TurnsToPlay(viewer, 1);  // the frame that reads the key
    const std::uint32_t pausedAt = viewer.Watch().NextFrame();
    ASSERT_TRUE(viewer.Watch().Paused());
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(viewer.Turn(Refresh));
    EXPECT_EQ(viewer.Watch().NextFrame(), pausedAt) << "two seconds of a paused window played frames";
    PressKey(SDLK_SPACE);
    viewer.Turn(Refresh);  // an idle turn reads the key
    EXPECT_FALSE(viewer.Watch().Paused());

    // The on-screen pause, by touch, as a phone has it: it answers while paused too.
    constexpr float PauseX = (640.0f / 2.0f - 565.0f / 2.0f) / 640.0f;  // its centre, 1280 units across
    constexpr float PauseY = (360.0f / 2.0f - 132.0f / 2.0f) / 360.0f;
    TapAt(viewer, PauseX, PauseY);
    ASSERT_TRUE(viewer.Watch().Paused());
    EXPECT_EQ(PauseCaption(), "Go on");
    const std::uint32_t tappedAt = viewer.Watch().NextFrame();
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(viewer.Turn(Refresh));
    EXPECT_EQ(viewer.Watch().NextFrame(), tappedAt);
    TapAt(viewer, PauseX, PauseY);
    EXPECT_FALSE(viewer.Watch().Paused());
    EXPECT_EQ(PauseCaption(), "Pause");

    PressKey(SDLK_RIGHT);
    TurnsToPlay(viewer, 1);
    ASSERT_EQ(viewer.Watch().Speed(), 2.0);
    const int doubled = TurnsToPlay(viewer, 300);
    EXPECT_NEAR(doubled, normal / 2, 3) << "double speed takes about half the turns";

    TurnsToPlay(viewer, static_cast<std::uint32_t>(replay.Frames.size()));
    ASSERT_TRUE(viewer.Watch().Ended());
    EXPECT_EQ(viewer.Watch().Player().Parted(), "");
    const RunEnd& end = *viewer.Watch().Player().Result();
    EXPECT_EQ(end.Score, replay.Outcome.Score);
    EXPECT_EQ(end.Level, replay.Outcome.Level);
    EXPECT_EQ(end.Walls, replay.Outcome.Walls);
    EXPECT_EQ(end.Seconds, replay.Outcome.Seconds);

    // The game-over screen stays until the player leaves.
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(viewer.Turn(Refresh));
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(viewer.Turn(Refresh)) << "escape leaves";
    EXPECT_EQ(viewer.Finish(), 0);
    Application::ClearQuit();
}

// The game's own screens: the game-over screen's Watch and a table row's Watch play the row's
// replay in place of the game, and leaving comes back to the screen the player left.
TEST(ReplayWatch, TheGameOverScreenAndTheTableOpenARowsReplayAndLeavingComesBack) {
    const std::string dataDir = gametest::ProcessDataDir("zandoro-watch-game-");
    gametest::UseEmptyDataDirectory(dataDir);
    Settings::SetDataDirectoryOverride(dataDir);
    // A row of an earlier run whose replay is not kept.
    Scores::Add(1, 100);
    Scores::Save();
    const std::string script = dataDir + "/watch.txt";
    std::ofstream(script)
        << "autoplay on\nwait-active RestartScreen 60\nautoplay off\n"
           "print RestartScreen/Text\nclick RestartScreen/WatchButton\nwait 1\n"
           "print RunDisplay/ScoreText\n"
           "wait-active RestartScreen 60\nprint RestartScreen/Text\nkey escape\nwait 0.5\n"
           "print RestartScreen/Text\nclick RestartScreen/TableButton\n"
           "print TableScreen/RowText0\nprint TableScreen/WatchButton0\nprint TableScreen/RowText1\n"
           "print TableScreen/WatchButton1\nprint TableScreen/RowText2\n"
           "click TableScreen/WatchButton0\nwait 2\nclick WatchControls/LeaveButton\nwait 0.5\nprint "
           "TableScreen\n";
    CommandLineOptions options = BotRun{.seconds = std::nullopt, .dataDir = dataDir}.Options();
    options.script = script;
    GameRunner runner(options, {});
    testing::internal::CaptureStdout();
    const int status = runner.Run();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    const Replay& played = runner.Tape().Last().value();

    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at < out.size(); at = next + 1) {
        next = out.find('\n', at);
        if (next == std::string::npos) next = out.size();
        lines.push_back(out.substr(at, next - at));
    }
    ASSERT_EQ(lines.size(), 10u) << out;
    const std::string score = std::to_string(played.Outcome.Score);
    const std::string own = "RestartScreen/Text active=1 text=Your score (level): <color=red>" + score;
    EXPECT_EQ(lines[0].rfind(own, 0), 0u) << lines[0];
    // Watching: the run plays again from its start, as the recording has it.
    EXPECT_EQ(lines[1], "RunDisplay/ScoreText active=1 text=Score: 0");
    // Its own game-over screen, with the same score.
    EXPECT_NE(lines[2].find(score + " ("), std::string::npos) << lines[2];
    // Back on the player's game-over screen, the run's own row marked as before.
    EXPECT_EQ(lines[3], lines[0]);
    EXPECT_EQ(lines[4], "TableScreen/RowText0 active=1 text=1.  " + score + "  (level " +
                            std::to_string(played.Outcome.Level) + ")");
    EXPECT_EQ(lines[5], "TableScreen/WatchButton0 active=1 text=Watch");
    EXPECT_EQ(lines[6], "TableScreen/RowText1 active=1 text=2.  100  (level 1)");
    EXPECT_EQ(lines[7], "TableScreen/WatchButton1 active=0 text=Watch")
        << "a row without a replay has no Watch";
    EXPECT_EQ(lines[8].rfind("TableScreen/RowText2 active=0", 0), 0u) << lines[8];
    // Left from the table, the player is back at the table.
    EXPECT_EQ(lines[9], "TableScreen active=1 text=Best runs");
    EXPECT_EQ(runner.Watching(), nullptr);
}

// Watched inside the game, after a run was played in the same engine, the replay still comes out
// as recorded: the replay's scene starts as afresh as a checked one.
TEST(ReplayWatch, AReplayWatchedInTheGameComesOutAsRecorded) {
    const std::string dataDir = gametest::ProcessDataDir("zandoro-watch-again-");
    gametest::UseEmptyDataDirectory(dataDir);
    Settings::SetDataDirectoryOverride(dataDir);
    const std::string script = dataDir + "/watch.txt";
    std::ofstream(script) << "autoplay on\nwait-active RestartScreen 60\nautoplay off\nwait 3\n"
                             "click RestartScreen/WatchButton\nwait 1\nwait-active RestartScreen 60\n";
    CommandLineOptions options =
        BotRun{.seconds = std::nullopt, .unevenFrames = true, .dataDir = dataDir}.Options();
    options.script = script;
    GameRunner runner(options, {});
    ASSERT_EQ(runner.Run(), 0);
    const Replay& played = runner.Tape().Last().value();
    const ReplayWatch* watch = runner.Watching();
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(watch->Ended());
    EXPECT_EQ(watch->Player().Parted(), "");
    const RunEnd& end = *watch->Player().Result();
    EXPECT_EQ(end.Score, played.Outcome.Score);
    EXPECT_EQ(end.Walls, played.Outcome.Walls);
    EXPECT_EQ(end.Seconds, played.Outcome.Seconds);
}
