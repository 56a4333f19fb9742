#include "world/Wall.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/GameControl.h"
#include "world/ScrollingObject.h"

void Wall::Initialize() {
    SpawnObject::Initialize();
    Scored = false;
    const GameControl& control = *GameControl::Instance;
    // Higher levels lower the cap, so walls get lower until every one stands at WallMinY.
    const int levelsAboveFirst = control.Level() - 1;
    const float cap = control.WallMaxY - static_cast<float>(levelsAboveFirst) * control.WallLevelReduction;
    const float low = control.MaxWallHeight ? cap : control.WallMinY;
    const float high = std::max(control.WallMinY, cap);
    Object().SetPosition({SpawnXPosition, Random::Range(low, high)});
}

void Wall::BlowUp() {
    const float x = Object().Position().x;
    Destroy();
    GameControl& control = *GameControl::Instance;
    control.ExplosionSound->Play();
    // One explosion object: a newer blast takes it over from an older one.
    SceneObject& effect = control.Explosion->Object();
    effect.SetPosition({x, effect.Position().y});
    effect.SetActive(true);
    effect.GetComponent<ScrollingObject>()->SetAtRest(false);
    control.Explosion->Play("Explosion");
}
