/*
 * Hides the marker and rests its scroller together past the left edge, so the next start is again
 * a real speed change.
 */
#include "world/Tell.h"

#include "engine/core/SceneObject.h"
#include "world/RunView.h"
#include "world/ScrollingObject.h"

using namespace ZEngine;

void Tell::OnCreate() {
    ScrollingObject = Object().GetComponent<class ScrollingObject>();
    ScrollingObject->SetAtRest(true);
}

void Tell::OnFrame() {
    if (Object().Position().x >= -Run->GroundWidth()) return;
    Object().SetActive(false);
    ScrollingObject->SetAtRest(true);
}
