// InputField: a one-line text box. It takes the focus when clicked (or through Focus()), then
// receives the text typed, backspace and return from the event system. The content type
// filters what may be typed or set (digits only for numbers and PINs), the character limit caps
// the length in characters (0: no limit). Return calls the submit handlers with the text. While
// focused a caret blinks where typing goes in: after the last character, unless it was placed
// (a phone's text box, where a tap puts it between characters). An empty field shows its
// placeholder.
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

    // Replaces the text, keeping only what the content type allows, up to the limit; the caret
    // goes after the last character.
    void SetText(std::string_view text);
    const std::string& Text() const { return Text_; }
    void SetPlaceholder(std::string_view placeholder) { Placeholder_.assign(placeholder); }
    const std::string& Placeholder() const { return Placeholder_; }
    // Changing the type or limit filters the current text too.
    void SetContentType(ContentType type);
    ContentType GetContentType() const { return ContentType_; }
    void SetCharacterLimit(int limit);
    int CharacterLimit() const { return CharacterLimit_; }
    void SetInteractable(bool interactable) { Interactable_ = interactable; }
    bool Interactable() const { return Interactable_; }
    bool IsInteractable() const { return Interactable_ && GroupsInteractable(); }
    void SetFontSize(int size) { FontSize_ = size < 1 ? 1 : size; }
    int FontSize() const { return FontSize_; }
    // Space between the field's edge and its text, in reference units.
    static constexpr float TextPadding = 8.0f;
    void SetTextColor(Color color) { TextColor_ = color; }
    void SetBackgroundColor(Color color) { Background_ = color; }

    void OnSubmit(SubmitHandler handler) { SubmitHandlers_.push_back(std::move(handler)); }

    // Asks the scene's event system to focus this field.
    void Focus();
    bool IsFocused() const { return Focused_; }

    // Engine internals (the event system).
    void SetFocused(bool focused);
    // Puts the caret after that many characters (past the end: after the last one).
    void SetCaret(std::size_t characters);
    // Characters before the caret.
    std::size_t Caret() const { return Caret_; }
    // Inserts typed UTF-8 text, filtered, at the caret, which moves past it; returns whether
    // the text changed.
    bool Type(std::string_view utf8);
    // Removes the character before the caret; returns whether the text changed (not at the start).
    bool Backspace();
    void Submit();

    void Draw(Painter& painter, const ScreenRect& rect, float opacity) override;

  private:
    std::string Filter(std::string_view utf8, std::size_t roomInCharacters) const;
    std::size_t Room() const;
    // Byte offset in Text_ of the caret.
    std::size_t CaretOffset() const;
    // Pixels from the text's start to the caret, measured again only when text, caret or size change.
    float CaretPixels(int pixelSize);

    std::string Text_;
    std::size_t Caret_ = 0;  // characters before the caret; never more than the text has
    struct Measured {
        std::string text;
        std::size_t caret = 0;
        int pixelSize = 0;
        float pixels = 0.0f;
    } CaretMeasured_;  // the last CaretPixels answer
    std::string Placeholder_;
    ContentType ContentType_ = ContentType::Standard;
    int CharacterLimit_ = 0;
    bool Interactable_ = true;
    bool Focused_ = false;
    double FocusedAt_ = 0.0;  // unscaled time the caret's blink starts from
    int FontSize_ = 28;
    Color TextColor_ = Color::Black();
    Color Background_ = Color::White();
    std::vector<SubmitHandler> SubmitHandlers_;
    TextTexture Shown_;  // the text or the placeholder as drawn
};

}  // namespace ZEngine
