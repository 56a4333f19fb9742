// The browser's MainLoop: one call per animation frame.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/MainLoop.h"

namespace ZEngine {

namespace {

constexpr double HeadlessSliceMs = 10.0;  // of each animation frame, for simulated frames

struct LoopState {
    MainLoop::Frame frame;
    MainLoop::Finished finished;
    double busyMs = 0;  // time spent inside frames, for the page's figures
    long frames = 0;
    bool ended = false;
    int status = 0;  // the exit status, once ended
};

LoopState& State() {
    static LoopState state;
    return state;
}

void End(LoopState& state, int status) {
    emscripten_cancel_main_loop();
    state.ended = true;
    state.status = status;
}

void Report(const LoopState& state) {
    // The page learns how the program ended and how long its frames took.
    // clang-format off
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0, $1, $2); }, state.status, state.frames, state.busyMs);
    // clang-format on
}

// Runs one frame; false when the loop is over (the last call runs none).
bool RunOne(LoopState& state) {
    bool more = false;
    try {
        more = state.frame();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zandoro: %s\n", e.what());
        End(state, 1);
        return false;
    }
    if (more) {
        // The first frame is on the canvas once this animation frame ends.
        // clang-format off
        if (state.frames++ == 0) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
        // clang-format on
        return true;
    }
    int status = 1;
    try {
        status = state.finished();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zandoro: %s\n", e.what());
    }
    End(state, status);
    return false;
}

// The time of a whole animation frame's work is taken, not each frame's: the page's clock is
// too coarse for one simulated frame.
void AnimationFrame() {
    LoopState& state = State();
    const double start = emscripten_get_now();
    const long framesBefore = state.frames;
    if (!Application::IsHeadless()) {
        RunOne(state);
    } else {
        while (emscripten_get_now() - start < HeadlessSliceMs && RunOne(state)) {
        }
    }
    const double ms = emscripten_get_now() - start;
    state.busyMs += ms;
    // Each headless slice's time and frames, so that slices the machine interrupted can be told
    // apart (a window's frames are not measured: the page would keep them for ever).
    if (Application::IsHeadless())
        // clang-format off
        EM_ASM({ if (Module.onSlice) Module.onSlice($0, $1); }, ms, state.frames - framesBefore);
    // clang-format on
    if (state.ended) Report(state);
}

}  // namespace

int MainLoop::Run(const Frame& frame, const Finished& finished) {
    LoopState& state = State();
    state.frame = frame;
    state.finished = finished;
    // 0 frames a second: the browser's animation frame. Never returns here.
    emscripten_set_main_loop(AnimationFrame, 0, 1);
    return 0;
}

}  // namespace ZEngine

// The page's entry, from its idle time after the first frame: makes for about `ms` the art and
// sounds the first screen did not need (none in a headless run); 0 once none waits.
extern "C" EMSCRIPTEN_KEEPALIVE int zandoro_make_waiting(double ms) {
    if (ZEngine::Application::IsHeadless()) return 0;
    const auto budget = std::chrono::microseconds(static_cast<long long>(std::max(0.0, ms) * 1000.0));
    return ZEngine::Engine::MakeWaiting(budget) ? 1 : 0;
}

// The page's entry: the player is leaving (the page is hidden or unloaded) while the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE void zandoro_leave() {
    if (!ZEngine::State().ended) ZEngine::Application::NotifyLeave();
}
