#include "app/AutoplayBot.h"

#include <limits>

#include "app/PlayerView.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/Character.h"
#include "game/GameControl.h"
#include "world/SpawnPool.h"
#include "world/Wall.h"

using namespace ZEngine;

namespace {
using PlayerView::SeenBounds;

constexpr float ClearanceAboveWall = 0.9f;  // aim the feet this far over the wall's top
constexpr float GameOverPause = 1.5f;       // seconds a player looks at the score
constexpr float TimingSlack = 0.03f;        // start a jump this much early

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
    // The controller is the third object of the game scene: finding it costs next to nothing.
    GameControl* control = scene.FindComponent<GameControl>();
    if (!control) return;
    if (!control->InGame()) {
        if (Player_) Player_->Forget();
        HandleScreens(scene);
        return;
    }
    GameOverSince_ = -1.0;
    CountScoredWalls(*control);
    if (control->IsPaused()) return;
    if (control->InTacoTime()) {
        if (Player_) Player_->Forget();  // after the fireball, the walls on screen are seen anew
        return;
    }
    PlayRun(*control);
}

void AutoplayBot::PlayRun(const GameControl& control) {
    if (!Player_) {
        PlayRunPerfectly(control);
        return;
    }
    if (Player_->Play(control, Time::GameTime())) Tap();
}

void AutoplayBot::CountScoredWalls(const GameControl& control) {
    const SpawnPool* pool = control.Pools.Find(PoolSlot::Walls);
    if (!pool) return;
    // Marks by place in the pool, not by address: after a scene reload the old walls are gone,
    // and the new wall in the same place starts unscored, which clears its mark.
    const auto& walls = pool->Spawns();
    if (Counted_.size() < walls.size()) Counted_.resize(walls.size(), 0);
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const auto* wall = dynamic_cast<const Wall*>(walls[i]);
        if (!wall || !wall->Scored) {
            Counted_[i] = 0;  // reused by the pool (or never scored): count it again next time
            continue;
        }
        if (Counted_[i]) continue;
        Counted_[i] = 1;
        ++WallsCleared_;
        if (RunsStarted_ <= 1) ++FirstRunWalls_;
    }
}

void AutoplayBot::HandleScreens(Scene& scene) {
    SceneObject* restart = scene.Find("RestartScreen");
    if (restart && restart->IsActive()) {
        if (GameOverSince_ < 0.0) GameOverSince_ = Time::UnscaledTime();
        if (Time::UnscaledTime() - GameOverSince_ >= GameOverPause &&
            Click(scene, "RestartScreen/RestartButton")) {
            GameOverSince_ = -1.0;
            ++RunsStarted_;
        }
        return;
    }
    if (Click(scene, "StartScreen/PlayButton")) ++RunsStarted_;
}

const Wall* AutoplayBot::NextWall(const GameControl& control, float characterLeft) const {
    const Wall* next = nullptr;
    float nearest = std::numeric_limits<float>::max();
    PlayerView::ForEachWall(control, [&](std::size_t, const Wall& wall) {
        if (!PlayerView::Ahead(wall, characterLeft)) return;
        const Rect seen = SeenBounds(wall.Object());
        if (seen.min.x < nearest) {
            nearest = seen.min.x;
            next = &wall;
        }
    });
    return next;
}

void AutoplayBot::PlayRunPerfectly(const GameControl& control) {
    const Character& character = *PlayerView::PlayerOf(control);
    const RigidBody& body = *character.Body;
    const Rect me = SeenBounds(character.Object());
    const Wall* wall = NextWall(control, me.min.x);
    if (!wall) return;
    const Rect target = SeenBounds(wall->Object());
    const float speed = PlayerView::Approach(*wall);
    if (speed <= 0.0f) return;

    const PlayerView::JumpFeel feel = PlayerView::Feel(control);
    const float gravity = feel.gravity;
    const float lift = feel.lift;
    const float oneJump = feel.OneTapRise();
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
