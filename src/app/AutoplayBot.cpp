#include "app/AutoplayBot.h"

#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "world/ScrollingObject.h"
#include "world/Wall.h"

namespace {
constexpr float ClearanceAboveWall = 0.9f;   // aim the feet this far over the wall's top
constexpr float GameOverPause = 1.5f;         // seconds a player looks at the score
constexpr float TimingSlack = 0.03f;          // start a jump this much early

Rect SeenBounds(const SceneObject& object) {
    if (const auto* sprite = object.GetComponent<SpriteRenderer>()) return sprite->WorldBounds();
    return {object.Position(), object.Position()};
}

bool Click(Scene& scene, const char* path) {
    SceneObject* object = scene.Find(path);
    EventSystem* events = EventSystem::Current();
    if (!object || !object->IsActive() || !events) return false;
    auto* button = object->GetComponent<Button>();
    if (!button || !button->IsInteractable()) return false;
    events->Click(*button);
    return true;
}
}  // namespace

void AutoplayBot::BeforeFrame(Scene& scene) {
    GameControl* control = GameControl::Instance;
    if (!control) return;
    if (!control->InGame()) {
        HandleScreens(scene);
        return;
    }
    gameOverSince_ = -1.0;
    CountScoredWalls(scene);
    if (control->IsPaused() || control->InTacoTime()) return;
    PlayRun(scene);
}

void AutoplayBot::CountScoredWalls(const Scene& scene) {
    // Forget walls the pool has reused (their mark is cleared), then count newly scored ones.
    for (auto& w : scored_)
        if (w && !w->Scored) w = nullptr;
    for (const auto& object : scene.Objects()) {
        const auto* wall = object->GetComponent<Wall>();
        if (!wall || !wall->Scored) continue;
        bool known = false;
        for (const auto* w : scored_) known = known || w == wall;
        if (known) continue;
        for (auto& w : scored_)
            if (!w) {
                w = wall;
                break;
            }
        ++wallsCleared_;
        if (runsStarted_ <= 1) ++firstRunWalls_;
    }
}

void AutoplayBot::HandleScreens(Scene& scene) {
    SceneObject* restart = scene.Find("RestartScreen");
    if (restart && restart->IsActive()) {
        if (gameOverSince_ < 0.0) gameOverSince_ = Time::UnscaledTime();
        if (Time::UnscaledTime() - gameOverSince_ >= GameOverPause && Click(scene, "RestartScreen/RestartButton")) {
            gameOverSince_ = -1.0;
            ++runsStarted_;
        }
        return;
    }
    if (Click(scene, "StartScreen/PlayButton")) ++runsStarted_;
}

const Wall* AutoplayBot::NextWall(const Scene& scene, float characterLeft) const {
    const Wall* next = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& object : scene.Objects()) {
        if (!object->IsActive()) continue;
        const auto* wall = object->GetComponent<Wall>();
        if (!wall || wall->IsDestroyed()) continue;
        const Rect seen = SeenBounds(*object);
        if (seen.max.x < characterLeft) continue;  // already behind
        if (seen.min.x < nearest) {
            nearest = seen.min.x;
            next = wall;
        }
    }
    return next;
}

void AutoplayBot::PlayRun(Scene& scene) {
    const GameControl& control = *GameControl::Instance;
    const Character& character = *control.Character;
    const RigidBody& body = *character.Body;
    const Rect me = SeenBounds(character.Object());
    const Wall* wall = NextWall(scene, me.min.x);
    if (!wall) return;
    const Rect target = SeenBounds(wall->Object());
    const float speed = std::fabs(wall->Object().GetComponent<ScrollingObject>()->ScrollSpeed());
    if (speed <= 0.0f) return;

    // How a jump feels: the lift of one tap and the pull of gravity.
    const float gravity = std::fabs(PhysicsWorld::Instance().Gravity().y) * body.GravityScale();
    const float lift = control.GravityFactor * Character::UpForce * Time::FixedStep / body.Mass();
    const float oneJump = lift * lift / (2.0f * gravity);
    const float feet = me.min.y;
    const float rising = body.Velocity().y;
    const float wanted = target.max.y + ClearanceAboveWall;

    if (!character.IsJumping()) {
        // From the ground: time the climb so the top of the flight meets the wall's middle.
        const float climb = wanted - feet;
        const float toTop = climb <= oneJump ? lift / gravity : (climb - oneJump) / lift + lift / gravity;
        const float untilMiddle = (target.Center().x - me.Center().x) / speed;
        if (untilMiddle <= toTop + TimingSlack) Tap();
        return;
    }
    // In the air and still rising: tap again while this flight would top out too low.
    if (rising > 0.0f && target.max.x > me.min.x) {
        const float top = feet + rising * rising / (2.0f * gravity);
        if (top < wanted) Tap();
    }
}

void AutoplayBot::Tap() {
    // A press in the open sky, left of the buttons.
    const Vec2 sky{static_cast<float>(Screen::Width()) * 0.3f, static_cast<float>(Screen::Height()) * 0.5f};
    Input::InjectTap(sky);
}
