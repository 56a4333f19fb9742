// A small UI scene for the UI tests: one full-screen canvas (no camera, 1280 × 720 screen, so
// reference units are screen pixels) and an event system.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"

struct UiTestScene {
    UiTestScene() {
        Screen::SetSize(1280, 720);
        Input::Reset();
        Time::Reset();
        canvasObject = &scene.CreateObject("Screen");
        canvas = &canvasObject->AddComponent<Canvas>();
        events = &scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    }

    // A child of parent (default: the canvas) with a rectangle centred at `centre` (lower-left
    // origin) of this size, carrying a T made from args.
    template <class T, class... Args>
    T& Add(std::string name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr, Args&&... args) {
        SceneObject& o = scene.CreateObject(std::move(name), parent ? parent : canvasObject);
        auto& rect = o.AddComponent<UiRect>();
        rect.SetAnchor({0, 0});
        rect.SetPosition(centre);
        rect.SetSize(size);
        if (parent) {
            rect.Stretch();
        }
        return o.AddComponent<T>(std::forward<Args>(args)...);
    }

    // One frame of input and UI: apply injected events, then let the event system handle them.
    void Frame() {
        Time::BeginFrame(1.0f / 60.0f);
        Input::BeginFrame();
        events->Process();
    }

    void Tap(Vec2 at) {
        Input::InjectPointerDown(at);
        Input::InjectPointerUp(at);
        Frame();
    }

    Scene scene;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};
