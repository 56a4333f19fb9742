#include "world/Explosion.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/GameControl.h"
#include "world/ScrollingObject.h"

void Explosion::OnCreate() {
    ScrollingObject = Object().GetComponent<class ScrollingObject>();
    ScrollingObject->SetAtRest(true);
}

void Explosion::OnEnd() {
    GameControl::Instance->Explosion->Object().SetActive(false);
    ScrollingObject->SetAtRest(true);
}
