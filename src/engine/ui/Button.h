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
    explicit Button(Color color) : color_(color) {}

    // Adds a click handler; handlers run in the order they were added.
    void OnClick(Handler handler) { handlers_.push_back(std::move(handler)); }
    void ClearClickHandlers() { handlers_.clear(); }

    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool Interactable() const { return interactable_; }
    // Own flag and every ControlGroup above it.
    bool IsInteractable() const { return interactable_ && GroupsInteractable(); }

    void SetColor(Color color) { color_ = color; }
    Color GetColor() const { return color_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

    // The caption: the first Label on its object or below; nullptr when none.
    Label* GetLabel() const;

    // Engine internals (the event system): held down or not, and the click itself, which
    // calls the handlers only while shown and interactable.
    void SetPressed(bool pressed) { pressed_ = pressed; }
    // Engine internals (the event system): whether the focus for pads and arrow keys is on it.
    void SetFocused(bool focused) { focused_ = focused; }
    bool Focused() const { return focused_; }
    bool Pressed() const { return pressed_; }
    void OnPointerClick(const PointerEventData& data) override;

    void Draw(Painter& painter, const ScreenRect& rect, float opacity) override;

  private:
    std::vector<Handler> handlers_;
    Color color_{0.22f, 0.45f, 0.85f, 1.0f};
    std::shared_ptr<const Sprite> sprite_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool focused_ = false;
};

}  // namespace ZEngine
