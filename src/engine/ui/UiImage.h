// UiImage: a coloured panel on a canvas, optionally showing a sprite stretched over its
// rectangle (the sprite tinted by the colour).
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/UiElement.h"

namespace ZEngine {

class UiImage : public UiElement {
  public:
    UiImage() = default;
    explicit UiImage(Color color, std::shared_ptr<const Sprite> sprite = nullptr)
        : Color_(color), Sprite_(std::move(sprite)) {}

    void SetColor(Color color) { Color_ = color; }
    Color GetColor() const { return Color_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { Sprite_ = std::move(sprite); }
    const std::shared_ptr<const Sprite>& GetSprite() const { return Sprite_; }

    void Draw(Painter& painter, const ScreenRect& rect, float opacity) override;

  private:
    Color Color_ = Color::White();
    std::shared_ptr<const Sprite> Sprite_;
};

}  // namespace ZEngine
