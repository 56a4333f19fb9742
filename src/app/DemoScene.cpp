/*
 * Builds a scene in which boxes drop onto a fixed platform and a button adds more. Build sets up
 * the camera and platform first, then twelve boxes, then the canvas with its title and button. The
 * starting boxes and the clicked ones go through the same MakeBox and share one sprite. Positions
 * and tilts come from Random, so a seed set beforehand decides the layout.
 */
#include "app/DemoScene.h"

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

using namespace ZEngine;

namespace {
std::shared_ptr<const Sprite> BoxSprite(Color fill, Color edge, int w, int h) {
    SpriteImage image(w, h);
    // The edge colour fills the whole image first; the fill, inset by 4 pixels on each side, then
    // leaves a 4-pixel border showing.
    image.FillRoundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), 6, edge);
    image.FillRoundedRect(4, 4, static_cast<float>(w - 8), static_cast<float>(h - 8), 4, fill);
    return Sprite::Make(std::move(image), 64.0f);
}

void MakeBox(Scene& scene, Vec2 at, const std::shared_ptr<const Sprite>& sprite) {
    scene.Instantiate(
        [&](SceneObject& o) {
            o.SetPosition(at);
            o.SetRotation(Random::Range(-30.0f, 30.0f));
            o.AddComponent<SpriteRenderer>(sprite);
            o.AddComponent<RigidBody>(RigidBody::BodyType::Dynamic);
            o.AddComponent<PolygonCollider>(PolygonCollider::Box({1.0f, 1.0f}));
        },
        "Box");
}
}  // namespace

void DemoScene::Build(Scene& scene) {
    auto& camera = scene.CreateObject("Camera");
    camera.SetTag(Camera::MainCameraTag);
    camera.AddComponent<Camera>().SetClearColor({0.45f, 0.72f, 0.95f, 1});

    auto& platform = scene.CreateObject("Platform");
    platform.SetPosition({0, -4});
    // At 64 pixels to a unit, 896 by 64 pixels gives 14 by 1, the collider's numbers; change both
    // together.
    platform.AddComponent<SpriteRenderer>(BoxSprite({0.55f, 0.38f, 0.2f, 1}, {0.3f, 0.2f, 0.1f, 1}, 896, 64));
    platform.AddComponent<PolygonCollider>(PolygonCollider::Box({14.0f, 1.0f}));

    const auto box = BoxSprite({0.95f, 0.75f, 0.2f, 1}, {0.6f, 0.35f, 0.1f, 1}, 64, 64);
    // Start heights climb by 0.8 from 2.0 to 10.8, so the boxes land one after another.
    for (int i = 0; i < 12; ++i)
        MakeBox(scene, {Random::Range(-5.0f, 5.0f), 2.0f + static_cast<float>(i) * 0.8f}, box);

    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    auto& canvas = scene.CreateObject("Demo");
    canvas.AddComponent<Canvas>();
    auto& title = scene.CreateObject("Title", &canvas);
    title.AddComponent<UiRect>(Vec2{0, 280}, Vec2{900, 80});
    auto& label =
        title.AddComponent<Label>("Zandoro engine demo: <color=#ffdd33>0</color> boxes dropped", 40);
    auto& drop = scene.CreateObject("DropButton", &canvas);
    drop.AddComponent<UiRect>(Vec2{0, 180}, Vec2{260, 72});
    auto& button = drop.AddComponent<Button>(Color{0.85f, 0.25f, 0.2f, 1});
    scene.CreateObject("Caption", &drop).AddComponent<Label>("Drop a box", 32);
    // The scene and label are captured by reference and must outlive the button's handler. The
    // count sits behind a shared pointer because a non-mutable lambda cannot change its own copy;
    // it leaves out the first twelve boxes, so the first click shows 1.
    button.OnClick([&scene, &label, box, dropped = std::make_shared<int>(0)] {
        MakeBox(scene, {Random::Range(-3.0f, 3.0f), 6.0f}, box);
        label.SetText("Zandoro engine demo: <color=#ffdd33>" + std::to_string(++*dropped) +
                      "</color> boxes dropped");
    });
}
