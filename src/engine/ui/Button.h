// Button: a coloured (or sprite) panel that calls its click handlers when it is pressed and
// released under the pointer. It reacts only while shown and interactable: its own flag and
// every ControlGroup above it. While not interactable it is drawn at half opacity; while held
// down, darker; while it has the gamepad focus, inside a bright frame. Its caption is the first
// Label on it or below it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/UiElement.h"

namespace ZEngine {

class Label;

class Button : public UiElement, public PointerClickHandler {
  public:
    using Handler = std::function<void()>;

    Button() = default;
    explicit Button(Color color) : Color_(color) {}

    // Adds a click handler; handlers run in the order they were added.
    void OnClick(Handler handler) { Handlers_.push_back(std::move(handler)); }
    void ClearClickHandlers() { Handlers_.clear(); }

    void SetInteractable(bool interactable) { Interactable_ = interactable; }
    bool Interactable() const { return Interactable_; }
    // Own flag and every ControlGroup above it.
    bool IsInteractable() const { return Interactable_ && GroupsInteractable(); }

    void SetColor(Color color) { Color_ = color; }
    Color GetColor() const { return Color_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { Sprite_ = std::move(sprite); }

    // The caption: the first Label on its object or below; nullptr when none.
    Label* GetLabel() const;

    // Engine internals (the event system): held down or not, and the click itself, which
    // calls the handlers only while shown and interactable.
    void SetPressed(bool pressed) { Pressed_ = pressed; }
    // Engine internals (the event system): whether the focus for pads and arrow keys is on it.
    void SetFocused(bool focused) { Focused_ = focused; }
    bool Focused() const { return Focused_; }
    bool Pressed() const { return Pressed_; }
    void OnPointerClick(const PointerEventData& data) override;

    void Draw(Painter& painter, const ScreenRect& rect, float opacity) override;

  private:
    std::vector<Handler> Handlers_;
    Color Color_{0.22f, 0.45f, 0.85f, 1.0f};
    std::shared_ptr<const Sprite> Sprite_;
    bool Interactable_ = true;
    bool Pressed_ = false;
    bool Focused_ = false;
};

}  // namespace ZEngine
