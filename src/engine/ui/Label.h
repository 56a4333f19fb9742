// Label: a block of text in its rectangle, with rich-text markup (see RichText) unless turned
// off. Lines break at newlines and, when wrapping, between words that would pass the right
// edge; a word wider than the whole line is broken between characters. With a line limit,
// the lines past it are dropped and the last one kept ends in an ellipsis. The layout is made again only
// when the text, size, face, alignment or the rectangle's pixel width changes; a steady label
// allocates nothing per frame. Links are found under a screen point by the rectangles of their
// laid-out runs. Text is centred both ways unless aligned otherwise; tag colours replace the
// label's colour, whose alpha still fades them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextTexture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiElement.h"

namespace ZEngine {

class Label : public UiElement {
  public:
    enum class HorizontalAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    Label() = default;
    explicit Label(std::string_view text, int fontSize = 28, Color color = Color::White());

    // The markup as set (tags included); an unchanged value does nothing.
    void SetText(std::string_view text);
    const std::string& Text() const { return Text_; }
    // Font size in reference units (scaled with the canvas); values below 1 count as 1.
    void SetFontSize(int size);
    int FontSize() const { return FontSize_; }
    void SetColor(Color color) { Color_ = color; }
    Color GetColor() const { return Color_; }
    void SetBold(bool bold);
    bool Bold() const { return Bold_; }
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
    HorizontalAlign Horizontal() const { return Horizontal_; }
    VerticalAlign Vertical() const { return Vertical_; }
    void SetWrap(bool wrap);
    // At most this many lines are shown, the last ending in "…" when text was left out; 0 (the
    // default) shows every line.
    void SetMaxLines(int lines);
    int MaxLines() const { return MaxLines_; }
    // false: tags are shown as text.
    void SetRichText(bool rich);

    // The parsed markup.
    const RichTextDocument& Document() const;
    const std::vector<TextLink>& Links() const { return Document().links; }
    // Index of the link under the screen point (lower-left origin pixels), or -1.
    int LinkIndexAt(Vec2 screen) const;
    // Identifier of the link under the screen point, or empty when there is none.
    std::string LinkAt(Vec2 screen) const;

    // One laid-out piece: a run's text on one line, in pixels relative to the text block's
    // top-left corner (y down).
    struct Fragment {
        TextTexture texture;
        std::optional<Color> color;
        int link = -1;
        float x = 0, y = 0, width = 0, height = 0;
    };
    // The layout for the label's current rectangle, and where the block's top-left corner is.
    const std::vector<Fragment>& Layout() const;
    Vec2 BlockTopLeft() const;
    // Height of the laid-out block in pixels.
    float BlockHeight() const;

    void Draw(Painter& painter, const ScreenRect& rect, float opacity) override;

  private:
    void Reparse() const;
    void Relayout(int pixelSize, float width) const;
    void EnsureLayout(const ScreenRect& rect) const;
    // The bytes of word's longest prefix no wider than maxWidth, and at least its first character.
    std::size_t FittingPrefix(std::string_view word, int pixelSize, float maxWidth) const;

    std::string Text_;
    int FontSize_ = 28;
    Color Color_ = Color::White();
    bool Bold_ = false;
    bool Wrap_ = true;
    int MaxLines_ = 0;  // 0: no limit
    bool Rich_ = true;
    HorizontalAlign Horizontal_ = HorizontalAlign::Center;
    VerticalAlign Vertical_ = VerticalAlign::Middle;

    // Caches, rebuilt on change only.
    mutable bool Parsed_ = false;
    mutable RichTextDocument Document_;
    mutable bool LaidOut_ = false;
    mutable int LayoutPixelSize_ = 0;
    mutable float LayoutWidth_ = -1.0f;
    mutable std::uint64_t LayoutFonts_ = 0;  // Fonts::Generation() of the layout
    mutable std::vector<Fragment> Fragments_;
    mutable float BlockHeight_ = 0.0f;
};

}  // namespace ZEngine
