/*
 * Brings up SDL, a window or off-screen renderer, audio and an empty scene in the constructor,
 * then advances them one frame at a time. Frame() picks the frame's length, measured or fixed, and
 * passes it to Frame(float), which runs input, physics, scene hooks, rendering and audio in a set
 * order. Start must supply the scene's builders, the first of which it loads. System events reach
 * the game through callbacks that PumpEvents sets off at the start of a frame.
 */
#include "engine/app/Engine.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/PageTextInput.h"
#endif

Engine::Engine(const EngineOptions& options) : options_(options) {
    // Frame timing of the window, for measuring its smoothness; off unless asked for.
    const char* frameLog = std::getenv("ZANDORO_FRAME_LOG");
    // An unset or empty variable leaves frameLog_ null, which Frame() tests before each write.
    if (!options.headless && frameLog && *frameLog) {
        frameLog_.reset(std::fopen(frameLog, "w"));
        if (!frameLog_) throw std::runtime_error(std::string("cannot write the frame log ") + frameLog);
    }
    Application::SetHeadless(options.headless);
    Application::ClearQuit();
    Time::Reset();
    if (options.headless) {
        // No display and no sound device: the off-screen picture and the null audio backend.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    if (options.headless) {
        renderer_ = Renderer::CreateOffscreen(options.width, options.height);
    } else {
        Renderer::WindowOptions window;
        window.width = options.width;
        window.height = options.height;
        window.fullscreen = options.fullscreen;
        renderer_ = Renderer::CreateWindowed(window);
    }
    Audio::Init(options.headless);
    scene_ = std::make_unique<Scene>();
    Input::Reset();
    ConnectSystemEvents();
    // Taken last, so the first measured frame leaves out the set-up above. Time spent in Start
    // still counts, up to LongestFrame.
    lastCounter_ = SDL_GetPerformanceCounter();
}

Engine::~Engine() {
    // The resize callback holds this and uses renderer_, so the callbacks go before the renderer
    // does.
    SdlEventPump::SetCallbacks({});
    scene_.reset();
    renderer_.reset();
    // Closing the mixer still calls into SDL, so SDL_Quit has to come after it.
    Audio::Shutdown();
    SDL_Quit();
}

void Engine::Start(std::vector<Scene::Builder> builders) {
    scene_->SetBuilders(std::move(builders));
    scene_->Load(0);
}

void Engine::Frame() {
    if (options_.headless) {
        // The clock is not read here: each headless frame lasts the same however fast the machine
        // runs.
        Frame(HeadlessFrame);
        return;
    }
    const auto now = SDL_GetPerformanceCounter();
    float seconds = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                       static_cast<double>(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    // Written before the cap below, so a long stall shows its real length: 0.25 s is logged as
    // 250.000.
    if (frameLog_) std::fprintf(frameLog_.get(), "%.3f\n", static_cast<double>(seconds) * 1000.0);
    if (seconds > LongestFrame) seconds = LongestFrame;
    Frame(seconds);
}

void Engine::Frame(float seconds) {
    if (beforeFrame_) beforeFrame_();
    PumpEvents();
    const int steps = Time::BeginFrame(seconds);
    Scene& scene = *scene_;
    scene.RunFirstFrames();
    EventSystem::ProcessCurrent();
#ifdef __EMSCRIPTEN__
    PageTextInput::Update();
#endif
    StepPhysics(steps);
    scene.RunFrameHooks();
    scene.RunRoutinesAndTimers(Time::DeltaTime());
    HttpClient::Instance().Poll();
    if (options_.render) renderer_->Render(scene);
    Audio::Update(Time::UnscaledDeltaTime());
    // Comes last, once the hooks, routines and renderer are done with the scene for this frame.
    scene.ApplyPendingLoad();
}

void Engine::StepPhysics(int steps) {
    auto& world = PhysicsWorld::Instance();
    // Hooks run before the world moves and contacts go out after it, both with the in-step flag
    // set. With zero steps nothing here runs.
    for (int i = 0; i < steps; ++i) {
        Time::SetInPhysicsStep(true);
        scene_->RunPhysicsStepHooks();
        world.Step();
        world.DispatchContacts();
        Time::SetInPhysicsStep(false);
    }
}

void Engine::PumpEvents() {
    Input::BeginFrame();
    SdlEventPump::Pump();
    // Fullscreen is the window's business, not the game's.
    if (Input::GetKeyDown(Key::F11)) ToggleFullscreen();
}

void Engine::ConnectSystemEvents() {
    SdlEventPump::Callbacks callbacks;
    callbacks.quit = [] { Application::Quit(); };
    callbacks.windowResized = [this](int, int) { renderer_->OnWindowSizeChanged(); };
    // Losing focus or going to the background is the system pausing the game.
    callbacks.focusChanged = [](bool focused) { Application::NotifyPause(!focused); };
    // The two events have opposite senses: focused false and background true both report a pause.
    callbacks.backgroundChanged = [](bool background) { Application::NotifyPause(background); };
    SdlEventPump::SetCallbacks(std::move(callbacks));
}

void Engine::RunFor(double seconds) {
    // The end is set in unscaled time, so a changed time scale does not alter the length of the
    // run. The small 1e-9 margin in the loop keeps a rounding shortfall from adding one more
    // frame.
    const double end = Time::UnscaledTime() + seconds;
    while (Time::UnscaledTime() + 1e-9 < end && !Application::QuitRequested()) Frame();
}

void Engine::Screenshot(const std::string& path) {
    // With rendering off, Frame draws nothing, so the scene is drawn once here to give the picture
    // its content.
    if (!options_.render) renderer_->Render(*scene_);
    renderer_->Screenshot(path);
}

void Engine::ToggleFullscreen() { renderer_->ToggleFullscreen(); }
