#include "engine/runtime/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "BuildSettings.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/GamepadSource.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEventPump.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Application.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/PageTextInput.h"
#include "engine/web/WebPage.h"
#endif

namespace ZEngine {

namespace {
#ifndef __EMSCRIPTEN__
bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
#endif

// Without a desktop to show it, SDL would fall back to a window no one sees, drawn for ever. A
// video driver named outright (a console's, or the dummy one of tests) is taken at its word.
void RequireDisplay() {
#ifndef __EMSCRIPTEN__
    if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER")) return;
    throw std::runtime_error(
        "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
        "--headless runs without one");
#endif
}
}  // namespace

Engine::Engine(const EngineOptions& options) : Options_(options), UnevenFrames_(options.unevenSeed) {
    if (!std::isfinite(options.frameRate) || !(options.frameRate > 0.0f))
        throw std::invalid_argument("the frame rate must be a finite number above 0, got " +
                                    std::to_string(options.frameRate));
    // Frame timing of the window, for measuring its smoothness; off unless asked for.
    const char* frameLog = std::getenv("ZANDORO_FRAME_LOG");
    if (!options.headless && frameLog && *frameLog) {
        FrameLog_.reset(std::fopen(frameLog, "w"));
        if (!FrameLog_) throw std::runtime_error(std::string("cannot write the frame log ") + frameLog);
    }
    if (!options.headless) RequireDisplay();
    Application::SetHeadless(options.headless);
    // A new engine starts as a new program does, whatever an engine before it left behind.
    Application::ClearQuit();
    Time::Reset();
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPause(false);
    Screen::SetPointerHiddenInFullscreen(false);
    if (options.headless) {
        // No display and no sound device: the off-screen picture and the null audio backend.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    // The window's class is the desktop entry's id, so that launchers and docks group it with it.
    setenv("SDL_VIDEO_X11_WMCLASS", BuildSettings::AppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", BuildSettings::AppId, 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    if (options.headless) {
        Renderer_ = Renderer::CreateOffscreen(options.width, options.height);
    } else {
        Renderer::WindowOptions window;
        window.width = options.width;
        window.height = options.height;
        window.fullscreen = options.fullscreen;
        window.positioned = options.positioned;
        window.x = options.x;
        window.y = options.y;
        Renderer_ = Renderer::CreateWindowed(window);
    }
#ifdef __EMSCRIPTEN__
    // The page's sound device (an audio context) is one long moment of the page's thread, and
    // the browser plays nothing before the player's first tap, click or key: it opens at the
    // first frame after that, before the frame takes the tap.
    SoundDeviceWaits_ = !options.headless;
    Audio::Init(true);
#else
    Audio::Init(options.headless);
#endif
    // Headless runs leave the machine's pads alone (tests start the source themselves).
    if (!options.headless) GamepadSource::Start();
    Scene_ = std::make_unique<Scene>();
    Input::Reset();
    ConnectSystemEvents();
    LastCounter_ = SDL_GetPerformanceCounter();
}

Engine::~Engine() {
    SdlEventPump::SetCallbacks({});
    Scene_.reset();
    Renderer_.reset();
    Audio::Shutdown();
    GamepadSource::Stop();
    SDL_Quit();
}

void Engine::Start(std::vector<Scene::Builder> builders) {
    Scene_->SetBuilders(std::move(builders));
    // Every scene starts with an empty world and no part of a physics step carried over, the
    // first as a reloaded one: a recorded run then plays the same in a fresh engine.
    Scene_->SetBeforeBuild([] {
        PhysicsWorld::Instance().Reset();
        Time::ResetStepClock();
    });
    Scene_->Load(0);
}

void Engine::Frame() {
    if (Options_.headless) {
        if (!Options_.unevenFrames) {
            Frame(FrameLength());
            return;
        }
        const double share =
            0.6 + 0.8 * static_cast<double>(UnevenFrames_()) / static_cast<double>(std::mt19937::max());
        const double ticks = std::max(1.0, std::floor(share * FrameLength() / FrameTick));
        Frame(static_cast<float>(ticks * FrameTick));
        return;
    }
    // A window no one can see is not drawn, and the loop sleeps until something happens (the
    // game paused when the window was minimised or hidden).
#ifdef __EMSCRIPTEN__
    // A page's frames stop by themselves in a hidden tab, and the page must never block. A page
    // that covers the picture (a phone held upright) is not drawn: the game goes on unseen.
    const bool visible = !WebPage::PictureCovered();
#else
    const bool visible = Renderer_->IsVisible();
    if (!visible) SDL_WaitEventTimeout(nullptr, HiddenWait);
#endif
    const auto now = SDL_GetPerformanceCounter();
    const float measured = static_cast<float>(static_cast<double>(now - LastCounter_) /
                                              static_cast<double>(SDL_GetPerformanceFrequency()));
    LastCounter_ = now;
    UnspentSeconds_ += static_cast<double>(measured);
    double seconds = std::floor(UnspentSeconds_ / FrameTick) * FrameTick;
    if (seconds > LongestFrame) seconds = std::floor(LongestFrame / FrameTick) * FrameTick;
    // A stall is dropped, not caught up on later.
    UnspentSeconds_ = std::min(UnspentSeconds_ - seconds, FrameTick);
    DrawThisFrame_ = visible;
    Frame(static_cast<float>(seconds));
    DrawThisFrame_ = true;
    if (FrameLog_)
        std::fprintf(FrameLog_.get(), "%.3f\t%.2f\n", static_cast<double>(measured) * 1000.0, LoggedMotion());
}

double Engine::LoggedMotion() {
    const SceneObject* object =
        Options_.frameLogMotionOf.empty() ? nullptr : Scene_->Find(Options_.frameLogMotionOf);
    const RigidBody* body = object ? object->GetComponent<RigidBody>() : nullptr;
    const Camera* camera = Camera::Main();
    if (!body || !camera) {
        LoggedBody_ = nullptr;
        return 0.0;
    }
    const Vec2 travel = object->DrawnPosition() - body->PlacedBy();
    const Vec2 moved = travel - LoggedTravel_;
    const bool known = LoggedBody_ == body;
    LoggedBody_ = body;
    LoggedTravel_ = travel;
    if (!known) return 0.0;
    return std::hypot(static_cast<double>(moved.x), static_cast<double>(moved.y)) * camera->PixelsPerUnit();
}

void Engine::Frame(float seconds) {
    Time::SetStage(Time::Stage::Start);
    if (BeforeFrame_) BeforeFrame_();
    OpenWaitingSoundDevice();
    PumpEvents();
    const int steps = Time::BeginFrame(seconds);
    Scene& scene = *Scene_;
    Time::SetStage(Time::Stage::Ui);
    if (StageHook_) StageHook_(Time::Stage::Ui);
    scene.RunFirstFrames();
    EventSystem::ProcessCurrent();
#ifdef __EMSCRIPTEN__
    PageTextInput::Update();
#endif
    Time::SetStage(Time::Stage::Physics);
    StepPhysics(steps);
    Time::SetStage(Time::Stage::Hooks);
    scene.RunFrameHooks();
    Renderer_->ShowPointer(!(Screen::PointerHiddenInFullscreen() && Renderer_->IsFullscreen()));
    Time::SetStage(Time::Stage::Late);
    if (StageHook_) StageHook_(Time::Stage::Late);
    scene.RunRoutinesAndTimers(Time::DeltaTime());
    HttpClient::Instance().Poll();
    if (Options_.render && DrawThisFrame_) Draw();
    MakeWaitingArtAndSounds();
    Audio::Update(Time::UnscaledDeltaTime());
    // The objects are new: the log's last record of its object is gone with them.
    if (scene.ApplyPendingLoad()) LoggedBody_ = nullptr;
}

void Engine::OpenWaitingSoundDevice() {
#ifdef __EMSCRIPTEN__
    if (!SoundDeviceWaits_ || !WebPage::PlayerHasActed()) return;
    SoundDeviceWaits_ = false;
    Audio::Init(false);
#endif
}

void Engine::Idle() {
    Time::SetStage(Time::Stage::Start);
    PumpEvents();
    if (Options_.render) Draw();
    Time::SetStage(Time::Stage::Late);
}

void Engine::Draw() {
    PhysicsWorld::Instance().UpdateDrawnPoses(Time::StepFraction(), Options_.interpolate);
    Renderer_->Render(*Scene_);
}

void Engine::MakeWaitingArtAndSounds() {
    // Headless runs draw nothing and hear nothing: what they never use is never made.
    if (Options_.headless || !Options_.render || !DrawThisFrame_ || FramesDrawn_++ == 0) return;
#ifndef __EMSCRIPTEN__
    // The page does it in the time its frames leave idle instead (BrowserMainLoop).
    MakeWaiting(std::chrono::microseconds{2000});
#endif
}

bool Engine::MakeWaiting(std::chrono::microseconds budget) {
    if (Sprite::DrawWaiting(budget) > 0) return true;
    return AudioClip::MakeWaiting(budget) > 0;
}

void Engine::StepPhysics(int steps) {
    auto& world = PhysicsWorld::Instance();
    for (int i = 0; i < steps; ++i) {
        Time::SetInPhysicsStep(true);
        Scene_->RunPhysicsStepHooks();
        world.Step();
        world.DispatchContacts();
        Time::SetInPhysicsStep(false);
    }
}

void Engine::PumpEvents() {
    Input::BeginFrame();
    if (!Options_.readEvents) return;
    SdlEventPump::Pump();
    // Fullscreen is the window's business, not the game's.
    if (Input::GetKeyDown(Key::F11)) ToggleFullscreen();
}

void Engine::ConnectSystemEvents() {
    SdlEventPump::Callbacks callbacks;
    callbacks.quit = [] { Application::Quit(); };
    callbacks.windowResized = [this](int, int) { Renderer_->OnWindowSizeChanged(); };
    // Losing focus or going to the background is the system pausing the game.
    callbacks.focusChanged = [](bool focused) { Application::NotifyPause(!focused); };
    callbacks.backgroundChanged = [](bool background) { Application::NotifyPause(background); };
    SdlEventPump::SetCallbacks(std::move(callbacks));
}

void Engine::RunFor(double seconds) {
    const double end = Time::UnscaledTime() + seconds;
    while (Time::UnscaledTime() + 1e-9 < end && !Application::QuitRequested()) Frame();
}

void Engine::Screenshot(const std::string& path) {
    if (!Options_.render || !Renderer_->KeepsFrame()) Draw();
    Renderer_->Screenshot(path);
}

void Engine::ToggleFullscreen() { Renderer_->ToggleFullscreen(); }

}  // namespace ZEngine
