// The cost of one engine frame of a scene with 60 bodies: boxes that fall onto a platform and
// bounce off it forever (so contacts begin and are dispatched every few steps), each with an
// animated sprite, some with trigger areas and looping sounds, run headless through the real
// game loop. Counts the heap allocations a steady frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"

using namespace ZEngine;

namespace {

constexpr int BodyCount = 60;

// Kicks its body back up whenever it lands, and sends it back to the top if it falls out.
struct Bouncer : Component {
    RigidBody* body = nullptr;
    Animator* animator = nullptr;
    int hits = 0;
    int sensed = 0;
    void OnCreate() override {
        body = Object().GetComponent<RigidBody>();
        animator = Object().GetComponent<Animator>();
    }
    void OnPhysicsStep() override {
        if (Object().Position().y < -8.0f) Object().SetPosition({Object().Position().x, 6.0f});
    }
    void OnSolidContact(PolygonCollider& other) override {
        ++hits;
        if (other.Object().Name() == "Platform") {
            body->SetVelocity({body->Velocity().x, 7.0f});
            animator->SetTrigger("Jump");
        }
    }
    void OnTriggerContact(PolygonCollider&) override { ++sensed; }
};

void BuildScene(Scene& scene) {
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag(Camera::MainCameraTag);
    camera.AddComponent<Camera>();

    auto& platform = scene.CreateObject("Platform");
    platform.SetPosition({0.0f, -4.0f});
    platform.AddComponent<PolygonCollider>(PolygonCollider::Box({30.0f, 1.0f}));
    platform.AddComponent<SpriteRenderer>(Sprite::Make(SpriteImage(300, 10), 10.0f));

    std::vector<std::shared_ptr<const Sprite>> frames;
    for (int i = 0; i < 4; ++i) {
        SpriteImage image(32, 32);
        image.FillCircle(16, 16, 10.0f + static_cast<float>(i) * 2.0f, {1.0f, 0.5f, 0.2f, 1.0f});
        frames.push_back(Sprite::Make(std::move(image), 32.0f));
    }
    Tone tone;
    tone.duration = 0.3f;
    const auto hum = Synth::MakeTone(tone);

    for (int i = 0; i < BodyCount; ++i) {
        scene.Instantiate(
            [&](SceneObject& o) {
                // One row, so that every body keeps bouncing on the platform instead of resting on another.
                o.SetPosition({-14.2f + static_cast<float>(i) * 0.48f, static_cast<float>(i % 7) * 0.7f});
                auto& body = o.AddComponent<RigidBody>();
                body.SetMass(1.0f + static_cast<float>(i % 3));
                body.SetFixedRotation(i % 2 == 0);
                o.AddComponent<PolygonCollider>(PolygonCollider::Box({0.4f, 0.4f}));
                if (i % 4 == 0)
                    o.AddComponent<PolygonCollider>(PolygonCollider::Box({0.9f, 0.9f}), Vec2{}, true);
                o.AddComponent<SpriteRenderer>(frames[0]);
                auto& animator = o.AddComponent<Animator>();
                animator.AddTrigger("Jump");
                AnimationState run;
                run.name = "Run";
                run.frames = frames;
                animator.AddState(run);
                AnimationState jump;
                jump.name = "Jump";
                jump.frames = {frames[3], frames[2]};
                jump.loop = false;
                animator.AddState(jump);
                AnimatorTransition toJump;
                toJump.from = "Run";
                toJump.to = "Jump";
                toJump.conditions = {AnimatorCondition::Trigger("Jump")};
                animator.AddTransition(toJump);
                AnimatorTransition back;
                back.from = "Jump";
                back.to = "Run";
                back.onClipEnd = true;
                animator.AddTransition(back);
                if (i % 10 == 0) {
                    auto& source = o.AddComponent<AudioSource>(hum);
                    source.SetLoop(true);
                    source.Play();
                }
                o.AddComponent<Bouncer>();
            },
            "Body");
    }
}

void RunFrames(benchmark::State& state, bool render) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EngineOptions options;
    options.headless = true;
    options.render = render;
    Engine engine(options);
    const std::size_t beforeStart = AllocationCount();
    engine.Start({BuildScene});
    // Building the scene allocates; a steady frame should not (shows the counter counts).
    state.counters["allocs_building_scene"] = static_cast<double>(AllocationCount() - beforeStart);
    // Warm up: bodies settle into bouncing, queues and caches reach their size.
    for (int i = 0; i < 600; ++i) engine.Frame();
    auto contacts = [&engine] {
        long long n = 0;
        for (const auto& o : engine.GetScene().Objects())
            if (auto* b = o->GetComponent<Bouncer>()) n += b->hits + b->sensed;
        return n;
    };
    const long long contactsBefore = contacts();
    std::size_t allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationCount();
        engine.Frame();
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    // Contact calls heard by the bodies' components (each contact reaches both sides).
    state.counters["contact_calls_per_frame"] =
        frames ? static_cast<double>(contacts() - contactsBefore) / static_cast<double>(frames) : 0.0;
}

void BM_EngineFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_EngineFrameRendered(benchmark::State& state) { RunFrames(state, true); }

}  // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameRendered)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
