/*
 * Finds where an element lies, whether it shows and what the groups above impose on it, by walking
 * from its own object up through the parents. No result is kept, so a reparented object or a
 * changed group counts from the next query. Screen pixels come from the outermost canvas,
 * reference units from the nearest UiRect.
 */
#include "engine/ui/UiElement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"

namespace ZEngine {

UiElement::UiElement() = default;

// The derived part is already gone here, so virtual calls through this pointer no longer reach its
// overrides.
UiElement::~UiElement() { EventSystem::Forget(this); }

Canvas* UiElement::GetCanvas() const {
    Canvas* found = nullptr;
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        if (Canvas* c = ComponentCast<Canvas>::Of(*o)) found = c;  // the outermost canvas draws it
    return found;
}

bool UiElement::IsShown() const {
    if (!IsRunning()) return false;
    const Canvas* canvas = GetCanvas();
    return canvas && canvas->IsDrawn();
}

ScreenRect UiElement::ReferenceRect() const {
    for (const SceneObject* o = &Object(); o; o = o->Parent()) {
        if (const UiRect* r = ComponentCast<UiRect>::Of(*o)) {
            const Canvas* c = ComponentCast<Canvas>::Of(*o);
            // A root canvas's own UiRect is passed over for the whole reference space; a nested
            // canvas's UiRect counts.
            if (!c || !c->IsRoot()) return r->ReferenceRect();
            break;
        }
        // A canvas without a UiRect ends the search, so rectangles above it have no effect.
        if (ComponentCast<Canvas>::Of(*o)) break;
    }
    return {0.0f, 0.0f, Canvas::ReferenceWidth, Canvas::ReferenceHeight};
}

ScreenRect UiElement::ScreenRectangle() const {
    const Canvas* canvas = GetCanvas();
    // With no canvas to convert by, the result stays in reference units.
    return canvas ? canvas->ElementRect(*this) : ReferenceRect();
}

// Nested groups multiply: 0.5 under 0.5 gives 0.25, and several groups on one object all count.
float UiElement::GroupOpacity() const {
    float opacity = 1.0f;
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (const auto* g = ComponentCast<ControlGroup>::From(c.get())) opacity *= g->Opacity();
    return opacity;
}

bool UiElement::GroupsInteractable() const {
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (const auto* g = ComponentCast<ControlGroup>::From(c.get()); g && !g->Interactable())
                return false;
    return true;
}

bool UiElement::BlocksPointer() const {
    if (!RaycastTarget_) return false;
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (const auto* g = ComponentCast<ControlGroup>::From(c.get()); g && !g->BlocksPointer())
                return false;
    return true;
}

}  // namespace ZEngine
