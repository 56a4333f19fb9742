/*
 * Computes a rectangle from its parent's, which is computed the same way, recursively up to the
 * canvas and afresh on each call.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentCast.h"

namespace ZEngine {

ScreenRect UiRect::ReferenceRect() const {
    ScreenRect parent{0.0f, 0.0f, Canvas::ReferenceWidth, Canvas::ReferenceHeight};
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        const Canvas* canvas = ComponentCast<Canvas>::Of(*o);
        const UiRect* r = ComponentCast<UiRect>::Of(*o);
        // A canvas without a UiRect stands for the whole reference space, so nothing above it is
        // looked at.
        if (canvas && !r) break;
        if (r) {
            // A canvas's own rectangle, if it has one, is the whole reference space.
            if (!canvas || !canvas->IsRoot()) parent = r->ReferenceRect();
            break;
        }
    }
    if (Stretch_) {
        return {parent.x + Margins_.left, parent.y + Margins_.bottom,
                parent.width - Margins_.left - Margins_.right,
                parent.height - Margins_.bottom - Margins_.top};
    }
    // In a 1280 × 720 parent, anchor and pivot 0.5, position 0 and size 160 × 40 give the point
    // (640, 360) and the corner (560, 340).
    const float ax = parent.x + parent.width * Anchor_.x + Position_.x;
    const float ay = parent.y + parent.height * Anchor_.y + Position_.y;
    return {ax - Size_.x * Pivot_.x, ay - Size_.y * Pivot_.y, Size_.x, Size_.y};
}

}  // namespace ZEngine
