/*
 * Edits one line of UTF-8 text around a caret and draws it clipped to the field. New text passes
 * through Filter, whether SetText replaces everything or Type inserts at the caret. The caret is
 * counted in characters and CaretOffset turns it into bytes, so code that changes Text_ must keep
 * Caret_ in step. Gaining the focus, typing and deleting restart the blink through FocusedAt_.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Fonts.h"
#include "engine/render/Painter.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace ZEngine {

namespace {

// Length of the UTF-8 sequence starting with this byte (1 for stray continuation bytes).
std::size_t SequenceLength(unsigned char c) {
    // Tested from the longest form down, because a byte of 0xf0 or more would pass the shorter
    // tests too.
    if (c >= 0xf0) return 4;
    if (c >= 0xe0) return 3;
    if (c >= 0xc0) return 2;
    return 1;
}

// Counts the bytes that are not continuation bytes (binary 10xxxxxx), so the two bytes of "é"
// count once.
std::size_t CountCharacters(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) ++n;
    return n;
}

}  // namespace

std::size_t InputField::Room() const {
    // The largest size_t stands for no limit.
    if (CharacterLimit_ <= 0) return static_cast<std::size_t>(-1);
    const std::size_t used = CountCharacters(Text_);
    const auto limit = static_cast<std::size_t>(CharacterLimit_);
    // Tested before subtracting, as the unsigned difference would wrap round once the text is over
    // the limit.
    return used >= limit ? 0 : limit - used;
}

std::string InputField::Filter(std::string_view utf8, std::size_t room) const {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size() && room > 0) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A sequence cut off at the end of the input is shortened to the bytes that are there.
        const std::size_t len = std::min(SequenceLength(c), utf8.size() - i);
        const std::string_view character = utf8.substr(i, len);
        i += len;
        if (c < 0x20 || c == 0x7f) continue;  // control characters (newlines, tabs) never go in
        if (ContentType_ == ContentType::Digits && !(len == 1 && c >= '0' && c <= '9')) continue;
        out.append(character);
        // Only accepted characters use up room: with Digits and room for 2, "a1b23" gives "12".
        --room;
    }
    return out;
}

void InputField::SetText(std::string_view text) {
    // The full limit rather than Room(), which would subtract the text about to be replaced.
    const std::size_t room =
        CharacterLimit_ > 0 ? static_cast<std::size_t>(CharacterLimit_) : static_cast<std::size_t>(-1);
    Text_ = Filter(text, room);
    Caret_ = CountCharacters(Text_);
}

void InputField::SetCaret(std::size_t characters) { Caret_ = std::min(characters, CountCharacters(Text_)); }

// Steps over whole characters: in "aéb" a caret of 2 gives offset 3.
std::size_t InputField::CaretOffset() const {
    std::size_t offset = 0;
    for (std::size_t seen = 0; offset < Text_.size() && seen < Caret_; ++seen)
        offset += std::min(SequenceLength(static_cast<unsigned char>(Text_[offset])), Text_.size() - offset);
    return offset;
}

float InputField::CaretPixels(int pixelSize) {
    Measured& m = CaretMeasured_;
    // The text is compared last, after the two cheap integers. Draw asks for at least 1 pixel, so
    // the initial size of 0 never matches there.
    if (m.caret == Caret_ && m.pixelSize == pixelSize && m.text == Text_) return m.pixels;
    m.text = Text_;
    m.caret = Caret_;
    m.pixelSize = pixelSize;
    m.pixels = static_cast<float>(
        Fonts::MeasureWidth(std::string_view(Text_).substr(0, CaretOffset()), pixelSize, false));
    return m.pixels;
}

void InputField::SetContentType(ContentType type) {
    ContentType_ = type;
    // Filters the text again and, as a side effect, moves the caret to the end even when nothing
    // was dropped.
    SetText(std::string(Text_));
}

void InputField::SetCharacterLimit(int limit) {
    // Negative limits become 0, no limit. Lowering the limit to 4 cuts "123456" to "1234".
    CharacterLimit_ = std::max(0, limit);
    SetText(std::string(Text_));
}

void InputField::Focus() {
    if (EventSystem* events = EventSystem::Current()) events->SetFocus(this);
}

void InputField::SetFocused(bool focused) {
    // Only a change from unfocused to focused restarts the blink; focusing again leaves it
    // running.
    if (focused && !Focused_) FocusedAt_ = Time::UnscaledTime();
    Focused_ = focused;
}

bool InputField::Type(std::string_view utf8) {
    const std::string accepted = Filter(utf8, Room());
    if (accepted.empty()) return false;
    // The offset must be taken before Caret_ moves, as it is worked out from Caret_ and the old
    // text.
    Text_.insert(CaretOffset(), accepted);
    Caret_ += CountCharacters(accepted);
    FocusedAt_ = Time::UnscaledTime();  // the caret stays lit while typing
    return true;
}

bool InputField::Backspace() {
    const std::size_t end = CaretOffset();
    if (end == 0) return false;
    // Goes back from the last byte before the caret to the byte that starts its character, so "é"
    // loses both bytes at once.
    std::size_t cut = end - 1;
    while (cut > 0 && (static_cast<unsigned char>(Text_[cut]) & 0xc0) == 0x80) --cut;
    Text_.erase(cut, end - cut);
    --Caret_;
    FocusedAt_ = Time::UnscaledTime();
    return true;
}

void InputField::Submit() {
    // A handler may add another through OnSubmit and so reallocate the list. The index and the
    // copied handler survive that, and the size read on each turn means the new one is called too.
    for (std::size_t i = 0; i < SubmitHandlers_.size(); ++i) {
        SubmitHandler handler = SubmitHandlers_[i];
        handler(Text_);
    }
}

void InputField::Draw(Painter& painter, const ScreenRect& rect, float opacity) {
    Color bg = Background_;
    bg.a *= opacity * (IsInteractable() ? 1.0f : 0.5f);
    painter.FillRect(rect, bg);
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->Scale() : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(FontSize_ * scale)));
    const bool placeholder = Text_.empty();
    Shown_.Set(placeholder ? std::string_view(Placeholder_) : std::string_view(Text_), pixelSize, false);
    const float pad = std::round(TextPadding * scale);
    const float inner = rect.width - 2 * pad;
    // Keep the caret of a long text in view.
    const float caretWidth = std::max(1.0f, std::round(2.0f * scale));
    const float caretX = placeholder ? 0.0f : CaretPixels(pixelSize);
    // With 200 pixels inside, a caret at 230 and 2 wide shifts the text left by 32, so the caret
    // ends exactly at the inner right edge.
    const float shift = std::max(0.0f, caretX + caretWidth - inner);
    // The text's top edge, with y counting up: a field from 100 to 140 and text 28 high give 134,
    // leaving 6 pixels above and below.
    const float top = std::round(rect.y + (rect.height + static_cast<float>(Shown_.Height())) * 0.5f);
    Color tc = TextColor_;
    if (placeholder) tc.a *= 0.5f;
    tc.a *= opacity;
    // Hides the part of a shifted text that passes the padding. The matching PopClip comes after
    // the caret, so the caret is clipped too.
    painter.PushClip({rect.x + pad, rect.y, std::max(0.0f, inner), rect.height});
    painter.DrawText(Shown_, {rect.x + pad - shift, top}, tc);
    // Lit for the first half of every second since FocusedAt_.
    if (Focused_ && std::fmod(Time::UnscaledTime() - FocusedAt_, 1.0) < 0.5) {
        const float x = rect.x + pad + caretX - shift;
        const float h = static_cast<float>(Shown_.Height());
        Color caret = TextColor_;
        caret.a *= opacity;
        painter.FillRect({x, top - h, caretWidth, h}, caret);
    }
    painter.PopClip();
}

}  // namespace ZEngine
