#include "engine/ui/UiImage.h"

#include "engine/render/Painter.h"

namespace ZEngine {

void UiImage::Draw(Painter& painter, const ScreenRect& rect, float opacity) {
    Color c = color_;
    c.a *= opacity;
    if (sprite_)
        painter.DrawSprite(*sprite_, rect, c);
    else
        painter.FillRect(rect, c);
}

}  // namespace ZEngine
