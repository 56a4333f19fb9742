/*
 * Plays a recorded run again in a headless engine and compares what comes out with what was
 * recorded. Run parses the bytes and hands the replay to Play, which turns away other rules,
 * builds the scene, silences the device controls and feeds the engine one recorded frame length at
 * a time while a ReplayPlayer follows along. The verdict starts as Refused and changes only after
 * the frames have been played, so an early return needs just a message. Line and About turn the
 * finished check into text.
 */
#include "replay/ReplayCheck.h"

#include <chrono>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "RulesVersion.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "game/GameControl.h"
#include "gamescene/GameScene.h"
#include "gamescene/GamepadControls.h"
#include "gamescene/KeyboardControls.h"
#include "gamescene/ParallaxLayer.h"
#include "gamescene/PointerHiding.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"

using namespace ZEngine;

namespace {

constexpr std::uint32_t ClockCheckFrames = 1024;  // the wall clock is read this seldom

std::string Hex(std::uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

Replay::Result ResultOf(const RunEnd& end) {
    return {
        .Score = end.Score, .Level = end.Level, .Walls = end.Walls, .Seconds = end.Seconds, .Left = end.Left};
}

std::string Describe(const Replay::Result& r) {
    std::ostringstream text;
    text << "score=" << r.Score << " level=" << r.Level << " seconds=" << std::fixed << std::setprecision(3)
         << r.Seconds << " walls=" << r.Walls;
    return text.str();
}

// A check reads no devices and has no window: its keyboard and pad controls would only ever
// find nothing pressed, and there is no pointer to hide. The run hears the replay alone.
void SwitchOffDeviceHooks(SceneObject& controlObject) {
    controlObject.GetComponent<KeyboardControls>()->SetEnabled(false);
    controlObject.GetComponent<GamepadControls>()->SetEnabled(false);
    controlObject.GetComponent<PointerHiding>()->SetEnabled(false);
}

// The background strips only draw, and a check draws nothing: their tiles would only be moved
// along at every frame for nobody.
void SwitchOffBackgroundStrips(const Scene& scene) {
    for (const auto& object : scene.Objects())
        if (auto* strip = object->GetComponent<ParallaxLayer>()) strip->SetEnabled(false);
}

}  // namespace

ReplayCheck ReplayCheck::Run(std::span<const std::uint8_t> bytes, const Limits& limits) {
    try {
        return Play(ReplayFile::Read(bytes), limits);
    } catch (const ReplayFile::Error& e) {
        // The default verdict is already Refused, so the message is all that has to be filled in;
        // replay stays empty, which About reports as unknown.
        ReplayCheck check;
        check.message = e.what();
        return check;
    }
}

std::string ReplayCheck::RulesRefusal(const Replay& replay) {
    // Only an exact match passes: older rules are refused just as newer ones are.
    if (replay.RulesVersion == ZandoroRulesVersion) return {};
    return "the replay was played by other rules (version " + Hex(replay.RulesVersion) +
           "; this build plays version " + Hex(ZandoroRulesVersion) + ")";
}

ReplayCheck ReplayCheck::Play(const Replay& replay, const Limits& limits) {
    ReplayCheck check;
    // Stored before the rules are tested, so that About can still name the player and day of a
    // refused replay.
    check.replay = replay;
    check.message = RulesRefusal(replay);
    if (!check.message.empty()) return check;
    // Declared before the engine and therefore destroyed after it; the scene builder and the stage
    // hook both refer to it.
    ReplayPlayer player(*check.replay);
    EngineOptions options;
    options.headless = true;
    options.render = false;
    options.readEvents = false;
    Engine engine(options);
    engine.Start({GameScene::Builder(&player, false)});
    SceneObject& controlObject = *engine.GetScene().Find("GameControl");
    SwitchOffDeviceHooks(controlObject);
    SwitchOffBackgroundStrips(engine.GetScene());
    GameControl* control = controlObject.GetComponent<GameControl>();
    engine.SetStageHook([&](Time::Stage stage) { player.AtStage(*control, stage); });

    const auto started = std::chrono::steady_clock::now();
    const auto frames = static_cast<std::uint32_t>(check.replay->Frames.size());
    for (std::uint32_t i = 0; i < frames && !player.RunEnded(); ++i) {
        // The first reading comes at frame 1024, so a shorter replay is never cut off by the
        // clock. Giving up leaves the verdict at Refused, since nothing was proved either way.
        if (i % ClockCheckFrames == 0 && i > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
                limits.wallSeconds) {
            check.message =
                "gave up after " + std::to_string(limits.wallSeconds) + " s at frame " + std::to_string(i);
            return check;
        }
        // The order matters: the player is told the frame's number first, then gets stage Start
        // before the engine runs the frame, and looks at the outcome only once the frame is
        // complete.
        player.BeginFrame(i);
        Time::SetStage(Time::Stage::Start);
        player.AtStage(*control, Time::Stage::Start);
        engine.Frame(check.replay->Frames[i]);
        player.AfterFrame(*control);
    }
    if (!player.RunEnded()) {
        // Moves the player one past the last recorded frame (500 after frames 0 to 499) before it
        // is asked where the run parted.
        player.BeginFrame(frames);
        check.verdict = Verdict::Differed;
        check.message = player.Parted().empty()
                            ? "frame " + std::to_string(frames) +
                                  ": the run had not ended after the recording's last frame"
                            : player.Parted();
        return check;
    }
    check.result = ResultOf(*player.Result());
    // Asked before the results are compared: a run that strayed on the way counts as different
    // even if its final numbers agree, and the message names the point where it parted.
    if (!player.Parted().empty()) {
        check.verdict = Verdict::Differed;
        check.message = player.Parted();
    } else if (!(check.result == replay.Outcome)) {
        check.verdict = Verdict::Differed;
        // Describe leaves out Left, so it is added here; otherwise two results that differ only in
        // that flag would read the same.
        const auto how = [](const Replay::Result& r) { return Describe(r) + (r.Left ? " on leaving" : ""); };
        check.message =
            "the run ended with " + how(check.result) + "; the recording has " + how(replay.Outcome);
    } else {
        check.verdict = Verdict::Reproduced;
    }
    return check;
}

std::string ReplayCheck::Line() const { return "replay: " + Describe(result); }

std::string ReplayCheck::About() const {
    if (!replay) return "replay-of: unknown";
    std::string day = "none";
    if (const std::uint32_t d = replay->Day) {
        char text[16];
        // Splits YYYYMMDD by division: d / 10000 keeps the year, d / 100 % 100 the middle two
        // digits and d % 100 the last two. A day of 0 never gets here and stays "none".
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", d / 10000, d / 100 % 100, d % 100);
        day = text;
    }
    // A run entered as the player left says so; one entered after its death says nothing more.
    return "replay-of: player=" + replay->Player + " day=" + day + (replay->Outcome.Left ? " end=left" : "");
}
