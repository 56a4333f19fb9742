#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Painter.h"
#include "engine/ui/Label.h"

Label* Button::GetLabel() const { return Object().GetComponentInChildren<Label>(); }

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsShown() || !IsInteractable()) return;
    // Index loop: a handler may add handlers.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        Handler handler = handlers_[i];
        handler();
    }
}

void Button::Draw(Painter& painter, const ScreenRect& rect, float opacity) {
    Color c = color_;
    if (!IsInteractable()) {
        c.a *= 0.5f;
    } else if (pressed_) {
        c.r *= 0.75f;
        c.g *= 0.75f;
        c.b *= 0.75f;
    }
    c.a *= opacity;
    if (sprite_)
        painter.DrawSprite(*sprite_, rect, c);
    else
        painter.FillRect(rect, c);
}
