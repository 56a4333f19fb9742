// Engine: the Game Loop with a fixed physics step. It owns the picture (a window or an
// off-screen surface) and runs the scene, one frame at a time, in this order:
//   input -> first-frame steps of new objects -> UI events -> physics steps (each: every
//   OnPhysicsStep, one world step, contact callbacks) -> every OnFrame -> due repeating timers
//   and routines -> HTTP progress -> render -> audio -> a requested scene reload.
// Headless engines draw off-screen and simulate time: every frame lasts one refresh of a simulated
// display (1/60 s unless frameRate says otherwise), whatever the wall clock says, so a run with
// the same seed and input is repeatable.
// Drawing puts moving bodies between their last two physics poses (PhysicsWorld::UpdateDrawnPoses),
// so motion is as smooth as the display, whatever its rate; rules never see those poses.
// A window engine writes a line per frame to the file named by the environment variable
// ZANDORO_FRAME_LOG, when it is set (for measuring smoothness): the real length of the frame in
// milliseconds and, after a tab, how many screen pixels the object at frameLogMotionOf was drawn
// moving since the last frame (0 when there is none or it has just been made; moves made by
// code do not count).
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Vec2.h"
#include "engine/time/Time.h"

namespace ZEngine {

class Renderer;

struct EngineOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool positioned = false;  // place the window at x, y (desktop units); false: centred
    int x = 0;
    int y = 0;
    // Draw every frame. Headless engines leave it off and draw only when a screenshot is taken:
    // the picture is the same, and a simulation runs hundreds of times faster.
    bool render = true;
    // Refreshes per second of the simulated display of a headless engine; must be finite and
    // above 0 (the constructor throws std::invalid_argument otherwise).
    float frameRate = 60.0f;
    // Headless: frames of uneven length, 0.6 to 1.4 of a refresh in whole ticks, as a window's
    // are, drawn from their own generator seeded with unevenSeed (so a run still repeats).
    bool unevenFrames = false;
    std::uint32_t unevenSeed = 0;
    // Poll the system's events (input, quit, focus) every frame. A replay check leaves it off:
    // its run hears only the replay, and polling costs it a few per cent.
    bool readEvents = true;
    // Draw bodies between physics steps; off draws them at their last physics pose (for comparing).
    bool interpolate = true;
    // Path of the object whose drawn motion the frame log records (empty: none).
    std::string frameLogMotionOf;
};

class Engine {
  public:
    static constexpr float HeadlessFrame = 1.0f / 60.0f;
    static constexpr float LongestFrame = 0.1f;  // a stalled window frame counts as this long
    static constexpr int HiddenWait = 100;       // ms a frame waits for an event while the window is hidden
    static constexpr double FrameTick = 1.0 / 4096.0;  // window frames last whole ticks

    // Starts SDL, the picture and audio, with the clock at 0, the listener at full volume and
    // unpaused, and no quit asked for; throws std::runtime_error when they cannot start.
    explicit Engine(const EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() { return *Scene_; }
    Renderer* GetRenderer() { return Renderer_.get(); }
    bool IsHeadless() const { return Options_.headless; }

    // Registers the scenes by build index and builds scene 0.
    void Start(std::vector<Scene::Builder> builders);
    // Runs one frame of `seconds` (real seconds, before the time scale).
    void Frame(float seconds);
    // Runs one frame of the right length: FrameLength() headless, the time since the last frame
    // in a window (at most LongestFrame), in whole ticks of 1/4096 s with the rest carried to
    // the next frame, so that a replay stores a window's uneven frames in a byte or two. A
    // minimised or hidden window is not drawn, and its frame first waits up to HiddenWait for an
    // event, so that it costs next to no CPU.
    void Frame();
    // Seconds of one headless frame: one refresh of the simulated display.
    float FrameLength() const { return 1.0f / Options_.frameRate; }
    // Window and system events and a drawing of the scene as it stands: no time passes, nothing
    // moves (a paused replay viewer keeps the window alive with it).
    void Idle();
    // Headless: runs frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds);
    // Called at the start of every frame, before input (the script driver and the bot use it).
    void SetBeforeFrame(std::function<void()> hook) { BeforeFrame_ = std::move(hook); }
    // Called as the frame enters its Ui and Late stages (Time::Stage): a replay applies the
    // commands that came in there.
    // Makes art and sounds made later that nothing has needed yet, for about `budget` (at least
    // one of them); false once none waits.
    static bool MakeWaiting(std::chrono::microseconds budget);
    void SetStageHook(std::function<void(Time::Stage)> hook) { StageHook_ = std::move(hook); }
    // Saves the last rendered frame as PNG; throws std::runtime_error on failure.
    void Screenshot(const std::string& path);
    void ToggleFullscreen();

  private:
    void PumpEvents();
    void ConnectSystemEvents();
    void StepPhysics(int steps);
    void Draw();
    // A window's frames after its first one make, a little at a time, the art and sounds the
    // first screen did not need, so that their first use later is not a long frame.
    void MakeWaitingArtAndSounds();
    // In the page: opens the sound device once the player has acted, if it still waits.
    void OpenWaitingSoundDevice();
    // Pixels the frame log's object was drawn moving since the last call.
    double LoggedMotion();

    EngineOptions Options_;
    std::unique_ptr<Scene> Scene_;
    std::unique_ptr<Renderer> Renderer_;
    std::function<void()> BeforeFrame_;
    std::function<void(Time::Stage)> StageHook_;
    double UnspentSeconds_ = 0.0;         // measured window time not yet given to a frame
    std::mt19937 UnevenFrames_;           // the lengths of uneven headless frames
    unsigned long long LastCounter_ = 0;  // SDL performance counter at the last window frame
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, CloseFile> FrameLog_;  // ZANDORO_FRAME_LOG, window engines only
    bool DrawThisFrame_ = true;                       // false for a frame of a window that cannot be seen
    long FramesDrawn_ = 0;                            // window frames drawn so far
    bool SoundDeviceWaits_ = false;                   // the page's sound device waits for the player
    const void* LoggedBody_ = nullptr;                // the body whose motion was logged last, if any
    Vec2 LoggedTravel_;                               // its drawn position less code's moves, then
};

}  // namespace ZEngine
