// Game time. Frame time is scaled by the time scale; a time scale of 0 freezes frame time,
// physics steps, routine waits and repeating timers, while unscaled time goes on.
// Inside a physics step DeltaTime() is the fixed step, as components expect there.
#pragma once

namespace ZEngine {

class Time {
  public:
    static constexpr float FixedStep = 0.02f;   // seconds of game time per physics step
    static constexpr int MaxStepsPerFrame = 8;  // a long frame catches up at most this far

    // The parts of a frame, in their order (Engine). A command that reaches the run is replayed
    // in the same part of the same frame, so a replay knows where each came in.
    enum class Stage : unsigned char {
        Start,    // before the frame's clock: the frame hook, window and system events
        Ui,       // after the clock: first-frame steps, UI events
        Physics,  // the physics steps
        Hooks,    // every OnFrame
        Late,     // routines, timers, HTTP, drawing, audio, a scene reload; also between frames
    };
    static Stage CurrentStage() { return Stage_; }
    static void SetStage(Stage stage) { Stage_ = stage; }
    // A new scene starts its physics clock afresh: no part of a step is carried over.
    static void ResetStepClock() { StepAccumulator_ = 0.0; }

    // Scaled seconds of this frame (the fixed step inside a physics step).
    static float DeltaTime() { return InPhysicsStep_ ? FixedStep : DeltaTime_; }
    static float UnscaledDeltaTime() { return UnscaledDeltaTime_; }
    static float FixedDeltaTime() { return FixedStep; }
    static float TimeScale() { return TimeScale_; }
    // Sets the time scale; negative values count as 0.
    static void SetTimeScale(float scale) { TimeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Scaled seconds since the engine started.
    static double GameTime() { return GameTime_; }
    static double UnscaledTime() { return UnscaledTime_; }
    static long long FrameCount() { return FrameCount_; }
    // How far the time of this frame has run into the next physics step, from 0 (just stepped)
    // to 1 (a step is due): where drawing puts bodies between their last two physics poses.
    static float StepFraction();

    // Engine loop: starts a frame of this many real seconds; returns how many physics steps are due.
    static int BeginFrame(float unscaledSeconds);
    static void SetInPhysicsStep(bool inStep) { InPhysicsStep_ = inStep; }
    // Back to the state of a fresh engine (tests).
    static void Reset();

  private:
    static inline float DeltaTime_ = 0.0f;
    static inline float UnscaledDeltaTime_ = 0.0f;
    static inline float TimeScale_ = 1.0f;
    static inline double GameTime_ = 0.0;
    static inline double UnscaledTime_ = 0.0;
    static inline double StepAccumulator_ = 0.0;  // scaled time not yet simulated by physics
    static inline long long FrameCount_ = 0;
    static inline bool InPhysicsStep_ = false;
    static inline Stage Stage_ = Stage::Late;
};

}  // namespace ZEngine
