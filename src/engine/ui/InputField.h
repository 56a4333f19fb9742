// InputField: a one-line text box. It takes the focus when clicked (or through Focus()), then
// receives the text typed, backspace and return from the event system. The content type
// filters what may be typed or set (digits only for numbers and PINs), the character limit caps
// the length in characters (0: no limit). Return calls the submit handlers with the text. While
// focused a caret blinks at the end of the text; an empty field shows its placeholder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextTexture.h"
#include "engine/ui/UiElement.h"

namespace ZEngine {

class InputField : public UiElement {
  public:
    enum class ContentType { Standard, Digits };
    using SubmitHandler = std::function<void(const std::string&)>;

    InputField() = default;

    // Replaces the text, keeping only what the content type allows, up to the limit.
    void SetText(std::string_view text);
    const std::string& Text() const { return text_; }
    void SetPlaceholder(std::string_view placeholder) { placeholder_.assign(placeholder); }
    const std::string& Placeholder() const { return placeholder_; }
    // Changing the type or limit filters the current text too.
    void SetContentType(ContentType type);
    ContentType GetContentType() const { return contentType_; }
    void SetCharacterLimit(int limit);
    int CharacterLimit() const { return characterLimit_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool Interactable() const { return interactable_; }
    bool IsInteractable() const { return interactable_ && GroupsInteractable(); }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    void SetTextColor(Color color) { textColor_ = color; }
    void SetBackgroundColor(Color color) { background_ = color; }

    void OnSubmit(SubmitHandler handler) { submitHandlers_.push_back(std::move(handler)); }

    // Asks the scene's event system to focus this field.
    void Focus();
    bool IsFocused() const { return focused_; }

    // Engine internals (the event system).
    void SetFocused(bool focused);
    // Appends typed UTF-8 text, filtered; returns whether the text changed.
    bool Type(std::string_view utf8);
    // Removes the last character; returns whether the text changed.
    bool Backspace();
    void Submit();

    void Draw(Painter& painter, const ScreenRect& rect, float opacity) override;

  private:
    std::string Filter(std::string_view utf8, std::size_t roomInCharacters) const;
    std::size_t Room() const;

    std::string text_;
    std::string placeholder_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    bool interactable_ = true;
    bool focused_ = false;
    double focusedAt_ = 0.0;  // unscaled time the caret's blink starts from
    int fontSize_ = 28;
    Color textColor_ = Color::Black();
    Color background_ = Color::White();
    std::vector<SubmitHandler> submitHandlers_;
    TextTexture shown_;  // the text or the placeholder as drawn
};

}  // namespace ZEngine
