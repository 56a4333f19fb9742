#include "world/Wall.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "world/RunView.h"
#include "world/ScrollingObject.h"

using namespace ZEngine;

void Wall::Initialize() {
    SpawnObject::Initialize();
    Scored = false;
    const WallHeights heights = Run->WallHeightBounds();
    // Higher levels lower the cap, so walls get lower until every one stands at MinY.
    const int levelsAboveFirst = Run->Level() - 1;
    const float cap = heights.MaxY - static_cast<float>(levelsAboveFirst) * heights.LevelReduction;
    const float low = heights.AlwaysHighest ? cap : heights.MinY;
    const float high = std::max(heights.MinY, cap);
    Object().SetPosition({SpawnXPosition, Random::Range(low, high)});
}

void Wall::OnFrame() {
    if (Object().Position().x < -Run->GroundWidth()) CoastOutOfReach();
}

void Wall::BlowUp() {
    const float x = Object().Position().x;
    Destroy();
    Run->BlastSound().Play();
    // One explosion object: a newer blast takes it over from an older one.
    Animator& blast = Run->BlastEffect();
    SceneObject& effect = blast.Object();
    effect.SetPosition({x, effect.Position().y});
    effect.SetActive(true);
    effect.GetComponent<ScrollingObject>()->SetAtRest(false);
    blast.Play("Explosion");
}
