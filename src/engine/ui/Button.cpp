#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Painter.h"
#include "engine/render/Screen.h"
#include "engine/ui/Label.h"

namespace ZEngine {

Label* Button::GetLabel() const { return Object().GetComponentInChildren<Label>(); }

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsShown() || !IsInteractable()) return;
    // Index loop: a handler may add handlers.
    for (std::size_t i = 0; i < Handlers_.size(); ++i) {
        Handler handler = Handlers_[i];
        handler();
    }
}

void Button::Draw(Painter& painter, const ScreenRect& rect, float opacity) {
    Color c = Color_;
    if (!IsInteractable()) {
        c.a *= 0.5f;
    } else if (Pressed_) {
        c.r *= 0.75f;
        c.g *= 0.75f;
        c.b *= 0.75f;
    }
    c.a *= opacity;
    if (Sprite_)
        painter.DrawSprite(*Sprite_, rect, c);
    else
        painter.FillRect(rect, c);
    if (Focused_) {
        // A frame just outside the button, thick enough to see from the sofa, at any resolution.
        const float thick = std::max(3.0f, static_cast<float>(Screen::Height()) / 180.0f);
        const float out = thick * 1.5f;
        const ScreenRect frame{rect.x - out, rect.y - out, rect.width + 2.0f * out, rect.height + 2.0f * out};
        painter.DrawRectOutline(frame, thick, Color{1.0f, 0.86f, 0.2f, opacity});
    }
}

}  // namespace ZEngine
