// The cost of drawing one frame off-screen: 60 sprites (upright or turned) under a camera and a screen of UI
// (labels with rich text, buttons, an input field), with the UI's event handling, and the heap allocations
// that a steady frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

using namespace ZEngine;

namespace {

template <class T, class... Args>
T& AddElement(Scene& scene, SceneObject& parent, const char* name, Vec2 at, Vec2 size, Args&&... args) {
    SceneObject& o = scene.CreateObject(name, &parent);
    auto& rect = o.AddComponent<UiRect>();
    rect.SetAnchor({0, 0});
    rect.SetPosition(at);
    rect.SetSize(size);
    return o.AddComponent<T>(std::forward<Args>(args)...);
}

void BuildScene(Scene& scene, bool rotated) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    SpriteImage image(64, 64);
    image.FillCircle(32, 32, 30, {1.0f, 0.6f, 0.1f, 1.0f});
    const auto sprite = Sprite::Make(std::move(image), 64.0f);
    for (int i = 0; i < 60; ++i) {
        auto& o = scene.CreateObject("Body");
        o.SetPosition({-8.0f + static_cast<float>(i % 15), -3.0f + static_cast<float>(i / 15) * 1.5f});
        o.SetRotation(rotated ? static_cast<float>(i * 7) : 0.0f);
        o.AddComponent<SpriteRenderer>(sprite, i % 3);
    }
    auto& screen = scene.CreateObject("RunDisplay");
    screen.AddComponent<Canvas>();
    AddElement<Label>(scene, screen, "ScoreText", {150, 680}, {280, 50}, "Score: <color=yellow>1234</color>");
    AddElement<Label>(scene, screen, "LevelText", {640, 680}, {280, 50}, "Level <color=#80ff80>7</color>");
    AddElement<Label>(scene, screen, "HighScoreText", {1130, 680}, {280, 50}, "Best: 98765");
    auto& pause = AddElement<Button>(scene, screen, "PauseButton", {1220, 60}, {80, 80});
    SceneObject& caption = scene.CreateObject("Text", &pause.Object());
    caption.AddComponent<Label>("II", 36);
    auto& field = AddElement<InputField>(scene, screen, "PIN", {640, 200}, {300, 50});
    field.SetText("1234567");
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
}

void BM_RenderFrame(benchmark::State& state) {
    auto renderer = Renderer::CreateOffscreen(1280, 720);
    Scene scene;
    BuildScene(scene, state.range(0) != 0);
    Input::Reset();
    EventSystem* events = scene.FindComponent<EventSystem>();
    events->SetFocus(scene.Find("RunDisplay/PIN")->GetComponent<InputField>());
    // Warm up: textures and layouts are made in the first frames.
    for (int i = 0; i < 3; ++i) renderer->Render(scene);
    std::size_t allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationCount();
        Input::BeginFrame();
        events->Process();
        renderer->Render(scene);
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
// Argument 1: every body turned (the software renderer's slow path for rotated sprites).
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
