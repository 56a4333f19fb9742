// EventSystem: the UI's handling of the pointer and the keyboard, one per scene. Each frame,
// Process() takes the primary pointer's presses and releases of the frame in order: a press
// over an element remembers the nearest object above it that handles clicks (a button, or any
// PointerClickHandler) and moves the text focus to the input field under it (or clears it); a
// release over the same object clicks it. Then the focused field gets the typed text,
// backspace and return. Pointer-over-UI tests look at every drawn canvas of the scene, top first.
//
// Call Process() once per frame after the input pump and before the frame hooks, so that
// clicks are handled before components read the frame's input.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace ZEngine {

class Button;
class Canvas;
class InputField;
class SceneObject;
class UiElement;

class EventSystem : public Component {
  public:
    EventSystem();
    ~EventSystem() override;

    // The event system of the current scene (the newest running one), or nullptr.
    static EventSystem* Current();
    // Processes the current scene's event system, if there is one (the game loop's entry point).
    static void ProcessCurrent();

    // Handles this frame's pointer edges and typing (see above).
    void Process();

    // Whether the primary pointer is over an element that catches the pointer.
    bool IsPointerOverUI() const;
    // The same for the touch of this finger; false when that finger is not down.
    bool IsPointerOverUI(int fingerId) const;
    // Whether a press of this frame landed on an element (a button, a screen): such a press is
    // the UI's, even when its click hid the element before the game reads the frame's input.
    bool PressTakenThisFrame() const { return PressTaken_; }
    // The topmost element at a screen point, or nullptr.
    UiElement* RaycastAt(Vec2 screen) const;

    // Presses and releases the primary pointer on the centre of the button, through the same
    // path as real input, now. Throws std::runtime_error when the button is hidden, not
    // interactable, or covered there by another element.
    void Click(Button& button);
    // Focuses the field and replaces its text with text (filtered as typing is). Throws
    // std::runtime_error when the field is hidden or not interactable.
    void Type(InputField& field, std::string_view text);

    // Moves the text focus (nullptr: none).
    void SetFocus(InputField* field);
    InputField* Focused() const { return Focused_; }
    // A field has the focus: keys typed go to it (the game should not read them as commands).
    bool HasTextFocus() const { return Focused_ != nullptr; }

    // The focus of pads and arrow keys: one button, drawn framed. Moving it clears the old one.
    void SetButtonFocus(Button* button);
    // The focused button while it is shown and interactable; nullptr otherwise.
    Button* FocusedButton() const;
    // Clicks the focused button as Click does; false (and nothing happens) when none is usable.
    bool PressFocusedButton();

    // Engine internals: an element is going away.
    static void Forget(const UiElement* element);

  private:
    void PointerDown(Vec2 at, int fingerId);
    void PointerUp(Vec2 at, int fingerId);
    SceneObject* ClickTargetFor(UiElement* hit) const;
    Canvas* CanvasAt(Vec2 screen, UiElement** hit) const;
    void ReleasePressed();

    SceneObject* Pressed_ = nullptr;   // object whose click handlers the press went to
    Button* PressedButton_ = nullptr;  // drawn darker while held
    const UiElement* PressedElement_ = nullptr;
    Vec2 PressPosition_;
    Canvas* PressedCanvas_ = nullptr;
    InputField* Focused_ = nullptr;
    Button* FocusedButton_ = nullptr;
    bool PressTaken_ = false;  // a press of this frame hit an element
    static inline std::vector<EventSystem*> All_;
};

}  // namespace ZEngine
