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
        ZEngine::Screen::SetSize(1280, 720);
        canvasObject = &scene.CreateObject("Screen");
        canvas = &canvasObject->AddComponent<ZEngine::Canvas>();
        events = &scene.CreateObject("EventSystem").AddComponent<ZEngine::EventSystem>();
    }

    // A child of parent (default: the canvas) with a rectangle centred at `centre` (lower-left
    // origin) of this size, carrying a T made from args.
    template <class T, class... Args>
    T& Add(std::string name, ZEngine::Vec2 centre, ZEngine::Vec2 size, ZEngine::SceneObject* parent = nullptr,
           Args&&... args) {
        ZEngine::SceneObject& o = scene.CreateObject(std::move(name), parent ? parent : canvasObject);
        auto& rect = o.AddComponent<ZEngine::UiRect>();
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
        ZEngine::Time::BeginFrame(1.0f / 60.0f);
        ZEngine::Input::BeginFrame();
        events->Process();
    }

    void Tap(ZEngine::Vec2 at) {
        ZEngine::Input::InjectPointerDown(at);
        ZEngine::Input::InjectPointerUp(at);
        Frame();
    }

    ZEngine::Scene scene;
    ZEngine::SceneObject* canvasObject = nullptr;
    ZEngine::Canvas* canvas = nullptr;
    ZEngine::EventSystem* events = nullptr;
};
