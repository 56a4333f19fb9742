#include "engine/web/PageTextInput.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace ZEngine {

namespace {

// The page's side is Module.textInput (src/app/web/phone.js); rectangles are canvas pixels from
// the top-left.
// fontPx and padPx: the field's text size and padding in canvas pixels, so that the box lays its
// text out as the field draws it and a tap puts the caret at the same character.
// The scripts below are JavaScript, which the formatter would break.
// clang-format off
EM_JS(void, zandoro_text_show, (float x, float y, float w, float h, float fontPx, float padPx, int digits, int limit,
                                const char* text), {
    if (Module.textInput) Module.textInput.show(x, y, w, h, fontPx, padPx, digits !== 0, limit, UTF8ToString(text));
});
EM_JS(void, zandoro_text_hide, (), { if (Module.textInput) Module.textInput.hide(); });
EM_JS(int, zandoro_text_changed, (), { return Module.textInput && Module.textInput.changed ? 1 : 0; });
// The box's text, malloc'ed; the change is taken.
EM_JS(char*, zandoro_text_take, (), {
    const text = Module.textInput.take();
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, zandoro_text_set, (const char* text), { Module.textInput.set(UTF8ToString(text)); });
// Where the box's caret is, in characters (not the box's UTF-16 units); -1 when unknown.
EM_JS(int, zandoro_text_caret, (), { return Module.textInput ? Module.textInput.caret() : -1; });
EM_JS(int, zandoro_text_submitted, (), { return Module.textInput && Module.textInput.takeSubmit() ? 1 : 0; });
// clang-format on

struct Placed {
    ScreenRect rect;
    std::string text;  // what the box holds as far as the game knows
};

Placed& Last() {
    static Placed placed;
    return placed;
}

bool SameRect(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void PageTextInput::Show(const InputField& field) {
    const ScreenRect rect = field.ScreenRectangle();
    const float top = static_cast<float>(Screen::Height()) - (rect.y + rect.height);
    const Canvas* canvas = field.GetCanvas();
    const float scale = canvas != nullptr ? canvas->Scale() : 1.0f;
    zandoro_text_show(rect.x, top, rect.width, rect.height,
                      std::round(static_cast<float>(field.FontSize()) * scale),
                      std::round(InputField::TextPadding * scale),
                      field.GetContentType() == InputField::ContentType::Digits ? 1 : 0,
                      field.CharacterLimit(), field.Text().c_str());
    Last().rect = rect;
    Last().text = field.Text();
}

void PageTextInput::Update() {
    EventSystem* events = EventSystem::Current();
    InputField* field = events != nullptr ? events->Focused() : nullptr;
    if (field != nullptr && (!field->IsShown() || !field->IsInteractable())) field = nullptr;
    if (field != Shown_) {
        Shown_ = field;
        if (field == nullptr) {
            zandoro_text_hide();
            return;
        }
        Show(*field);
    }
    if (field == nullptr) return;
    // The layout follows the canvas (a turned phone, a resized window).
    if (!SameRect(field->ScreenRectangle(), Last().rect)) Show(*field);
    if (zandoro_text_changed()) {
        char* typed = zandoro_text_take();
        const std::string text(typed);
        std::free(typed);
        field->SetText(text);
        // What the field refused (letters in a PIN, more than its limit) leaves the box too.
        if (field->Text() != text) zandoro_text_set(field->Text().c_str());
        Last().text = field->Text();
    } else if (field->Text() != Last().text) {
        zandoro_text_set(field->Text().c_str());
        Last().text = field->Text();
    }
    // A tap in the box puts typing there: the field's caret follows.
    if (const int caret = zandoro_text_caret(); caret >= 0) field->SetCaret(static_cast<std::size_t>(caret));
    if (zandoro_text_submitted()) field->Submit();
}

}  // namespace ZEngine
