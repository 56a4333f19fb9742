// PageTextInput: in a browser, the page's own text box takes the typing for the focused input
// field. A phone shows its keyboard only for a real text box of the page, so while a field has
// the focus the box lies over it (see-through: the field still draws itself), and what is typed
// there reaches the field, filtered as the field filters typing; return submits; the field's
// caret stands where the box's does (a tap between characters moves both). Text set by the
// game goes back into the box. Without a focused field the box is hidden.
#pragma once

namespace ZEngine {

class InputField;

class PageTextInput {
  public:
    // Once a frame, after the event system has moved the focus.
    static void Update();

  private:
    static void Show(const InputField& field);
    static inline const InputField* Shown_ = nullptr;  // the field the box lies over; compared, never read
};

}  // namespace ZEngine
