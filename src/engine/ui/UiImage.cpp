/*
 * Paints a panel as a tinted sprite, or as a filled rectangle without one.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/Painter.h"

namespace ZEngine {

void UiImage::Draw(Painter& painter, const ScreenRect& rect, float opacity) {
    // A copy, so the opacity does not build up in Color_.
    Color c = Color_;
    c.a *= opacity;
    if (Sprite_)
        painter.DrawSprite(*Sprite_, rect, c);
    else
        painter.FillRect(rect, c);
}

}  // namespace ZEngine
