#include "engine/ui/UiRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace ZEngine {

ScreenRect UiRect::ReferenceRect() const {
    ScreenRect parent{0.0f, 0.0f, Canvas::ReferenceWidth, Canvas::ReferenceHeight};
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        if (o->GetComponent<Canvas>() && !o->GetComponent<UiRect>()) break;
        if (const UiRect* r = o->GetComponent<UiRect>()) {
            // A canvas's own rectangle, if it has one, is the whole reference space.
            if (!o->GetComponent<Canvas>() || !o->GetComponent<Canvas>()->IsRoot())
                parent = r->ReferenceRect();
            break;
        }
    }
    if (stretch_) {
        return {parent.x + margins_.left, parent.y + margins_.bottom,
                parent.width - margins_.left - margins_.right,
                parent.height - margins_.bottom - margins_.top};
    }
    const float ax = parent.x + parent.width * anchor_.x + position_.x;
    const float ay = parent.y + parent.height * anchor_.y + position_.y;
    return {ax - size_.x * pivot_.x, ay - size_.y * pivot_.y, size_.x, size_.y};
}

}  // namespace ZEngine
