#include "game/PointerTap.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

using namespace ZEngine;

namespace PointerTap {

bool OutsideControls() {
    if (!Input::GetMouseButtonDown(0)) return false;
    // A scene without an event system has no controls to press.
    const EventSystem* events = EventSystem::Current();
    // A press on Play starts the run in this very frame, and the screen is gone by now: that
    // press was the screen's, not a jump.
    if (events && events->PressTakenThisFrame()) return false;
    if (Input::TouchCount() > 0) {
        const Touch& touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began) return !(events && events->IsPointerOverUI(touch.fingerId));
    }
    return !(events && events->IsPointerOverUI());
}

}  // namespace PointerTap
