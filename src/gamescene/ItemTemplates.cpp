/*
 * Makes the recipes for the pooled objects: each function only returns a lambda, and the
 * components are added when that lambda runs on a new object. Collectibles get dynamic bodies,
 * which physics moves; walls and wall tacos get kinematic ones, which forces leave alone, and
 * carry a ScrollingObject instead. The sprite and points are copied into the lambda, while the run
 * is held by reference.
 */
#include "gamescene/ItemTemplates.h"

#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "gamescene/SceneArt.h"
#include "gamescene/SceneTuning.h"
#include "presentation/ScoringText.h"
#include "world/ScrollingObject.h"
#include "world/Target.h"
#include "world/Wall.h"
#include "world/WallTaco.h"

using namespace ZEngine;

namespace ItemTemplates {
namespace {
using namespace SceneTuning;

std::vector<Vec2> BoxAt(Vec2 size) { return PolygonCollider::Box(size); }
}  // namespace

Scene::Template Target(std::shared_ptr<const Sprite> sprite, int points, bool taco, RunView& run) {
    return [sprite, points, taco, &run](SceneObject& o) {
        if (taco) o.SetTag("Taco");
        // Under the ground tiles (3), so an item that falls past the ground sinks out of sight.
        o.AddComponent<SpriteRenderer>(sprite, 2);
        auto& body = o.AddComponent<RigidBody>(RigidBody::BodyType::Dynamic);
        body.SetMass(ItemMass);
        body.SetAngularDrag(ItemAngularDrag);
        // A trigger: items fly through walls and the ground and are caught by touch.
        o.AddComponent<PolygonCollider>(BoxAt({ItemSize, ItemSize}), Vec2{}, true);
        // The leading colons are needed: in this namespace Target, Wall and WallTaco are the
        // template functions, which hide the component classes of the same names.
        auto& target = o.AddComponent<::Target>();
        target.Points = points;
        target.Run = &run;
        target.ThrowInY = ItemThrowInY;  // under the run's labels and buttons, never across them
    };
}

Scene::Template Wall(RunView& run) {
    return [&run](SceneObject& o) {
        o.AddComponent<SpriteRenderer>(SceneArt::Wall(), 0);
        o.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
        // The only solid collider of the three; the two below are triggers, which report a touch
        // without blocking. The front one is 0.4 taller than the wall, so it reaches 0.2 past it
        // at each end.
        o.AddComponent<PolygonCollider>(BoxAt({WallSolidWidth, WallSize.y}));
        o.AddComponent<PolygonCollider>(BoxAt({WallFrontTriggerWidth, WallSize.y + 0.4f}),
                                        Vec2{WallFrontTriggerOffset, 0.0f}, true);
        o.AddComponent<PolygonCollider>(BoxAt(WallTrailingTriggerSize), WallTrailingTriggerOffset, true);
        o.AddComponent<ScrollingObject>().Run = &run;
        o.AddComponent<::Wall>().Run = &run;
    };
}

Scene::Template WallTaco(int points, RunView& run) {
    return [points, &run](SceneObject& o) {
        // Set on every wall taco, whereas Target leaves the tag to its caller.
        o.SetTag("Taco");
        o.AddComponent<SpriteRenderer>(SceneArt::Taco(), 6);
        o.AddComponent<RigidBody>(RigidBody::BodyType::Kinematic);
        // A trigger, so that the taco never stops what runs into it. Its sprite's order, 6, puts
        // it in front of the wall's 0 and the thrown items' 2.
        o.AddComponent<PolygonCollider>(BoxAt({0.85f, 0.6f}), Vec2{}, true);
        o.AddComponent<ScrollingObject>().Run = &run;
        auto& taco = o.AddComponent<::WallTaco>();
        taco.Points = points;
        taco.Run = &run;
    };
}

Scene::Template ScoreText(RunView& run) {
    return [&run](SceneObject& o) {
        o.AddComponent<UiRect>(Vec2{}, Vec2{200, 48});
        auto& label = o.AddComponent<Label>("", 34, Color{1.0f, 0.95f, 0.3f, 1});
        label.SetBold(true);
        label.SetRaycastTarget(false);
        auto& text = o.AddComponent<ScoringText>();
        text.Run = &run;
        // Inside the view, and under the run's labels: never over "Score:", never cut off.
        text.AreaMin = {-ViewHalfWidth + PopUpHalfSize.x, -CameraHalfHeight + PopUpHalfSize.y};
        // Each limit is drawn in by half the pop-up's size, so it bounds the middle of the text:
        // with a view half-width of 9 and a half size of 1, x runs from -8 to 8.
        text.AreaMax = {ViewHalfWidth - PopUpHalfSize.x, HudBandBottom - PopUpHalfSize.y};
    };
}
}  // namespace ItemTemplates
