#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Fonts.h"
#include "engine/render/Painter.h"
#include "engine/ui/Canvas.h"

Label::Label(std::string_view text, int fontSize, Color color) : text_(text), color_(color) {
    SetFontSize(fontSize);
}

void Label::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    parsed_ = false;
    laidOut_ = false;
}

void Label::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    laidOut_ = false;
}

void Label::SetBold(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    laidOut_ = false;
}

void Label::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    if (horizontal == horizontal_ && vertical == vertical_) return;
    horizontal_ = horizontal;
    vertical_ = vertical;
    laidOut_ = false;
}

void Label::SetWrap(bool wrap) {
    if (wrap == wrap_) return;
    wrap_ = wrap;
    laidOut_ = false;
}

void Label::SetRichText(bool rich) {
    if (rich == rich_) return;
    rich_ = rich;
    parsed_ = false;
    laidOut_ = false;
}

void Label::Reparse() const {
    if (rich_) {
        document_ = RichText::Parse(text_);
    } else {
        document_ = {};
        if (!text_.empty()) document_.runs.push_back({text_, std::nullopt, -1});
    }
    parsed_ = true;
}

const RichTextDocument& Label::Document() const {
    if (!parsed_) Reparse();
    return document_;
}

void Label::Relayout(int pixelSize, float maxWidth) const {
    const RichTextDocument& doc = Document();
    fragments_.clear();
    const float lineHeight = static_cast<float>(Fonts::LineHeight(pixelSize, bold_));
    struct Piece {
        std::string text;
        std::size_t run;
    };
    std::vector<std::vector<Piece>> lines(1);
    auto lineWidth = [&](const std::vector<Piece>& line, std::size_t run, std::string_view extra) {
        float w = 0;
        for (const Piece& p : line)
            if (p.run != run || &p != &line.back()) w += Fonts::MeasureWidth(p.text, pixelSize, bold_);
        std::string last = (!line.empty() && line.back().run == run) ? line.back().text : std::string();
        last.append(extra);
        return w + Fonts::MeasureWidth(last, pixelSize, bold_);
    };
    auto append = [&](std::size_t run, std::string_view text) {
        auto& line = lines.back();
        if (line.empty() || line.back().run != run) line.push_back({{}, run});
        line.back().text.append(text);
    };
    for (std::size_t r = 0; r < doc.runs.size(); ++r) {
        const std::string& text = doc.runs[r].text;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word and the spaces after it.
            std::size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
            std::size_t spaces = end;
            while (spaces < text.size() && text[spaces] == ' ') ++spaces;
            const std::string_view word(text.data() + i, end - i);
            if (wrap_ && maxWidth > 0 && !lines.back().empty() && !word.empty() &&
                lineWidth(lines.back(), r, word) > maxWidth) {
                // Spaces at the end of a wrapped line do not count for alignment.
                auto& line = lines.back();
                while (!line.empty() && !line.back().text.empty() && line.back().text.back() == ' ')
                    line.back().text.pop_back();
                lines.emplace_back();
            }
            append(r, std::string_view(text.data() + i, spaces - i));
            i = spaces;
        }
    }
    float y = 0;
    for (const auto& line : lines) {
        float width = 0;
        for (const Piece& p : line) width += Fonts::MeasureWidth(p.text, pixelSize, bold_);
        float x = 0;
        if (horizontal_ == HorizontalAlign::Center) x = (maxWidth - width) * 0.5f;
        if (horizontal_ == HorizontalAlign::Right) x = maxWidth - width;
        for (const Piece& p : line) {
            Fragment f;
            f.texture.Set(p.text, pixelSize, bold_);
            f.color = doc.runs[p.run].color;
            f.link = doc.runs[p.run].link;
            f.x = std::round(x);
            f.y = y;
            f.width = static_cast<float>(f.texture.Width());
            f.height = lineHeight;
            x += f.width;
            fragments_.push_back(std::move(f));
        }
        y += lineHeight;
    }
    blockHeight_ = y;
    layoutPixelSize_ = pixelSize;
    layoutWidth_ = maxWidth;
    laidOut_ = true;
}

void Label::EnsureLayout(const ScreenRect& rect) const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->Scale() : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    const float width = std::round(rect.width);
    if (laidOut_ && pixelSize == layoutPixelSize_ && width == layoutWidth_) return;
    Relayout(pixelSize, width);
}

const std::vector<Label::Fragment>& Label::Layout() const {
    EnsureLayout(ScreenRectangle());
    return fragments_;
}

float Label::BlockHeight() const {
    Layout();
    return blockHeight_;
}

Vec2 Label::BlockTopLeft() const {
    const ScreenRect rect = ScreenRectangle();
    EnsureLayout(rect);
    float top = rect.y + rect.height;  // screen y of the rectangle's top edge
    if (vertical_ == VerticalAlign::Middle) top -= (rect.height - blockHeight_) * 0.5f;
    if (vertical_ == VerticalAlign::Bottom) top = rect.y + blockHeight_;
    return {rect.x, std::round(top)};
}

int Label::LinkIndexAt(Vec2 screen) const {
    if (!IsShown()) return -1;
    const Vec2 origin = BlockTopLeft();
    for (const Fragment& f : fragments_) {
        if (f.link < 0) continue;
        const ScreenRect r{origin.x + f.x, origin.y - f.y - f.height, f.width, f.height};
        if (r.Contains(screen)) return f.link;
    }
    return -1;
}

std::string Label::LinkAt(Vec2 screen) const {
    const int index = LinkIndexAt(screen);
    return index < 0 ? std::string() : Links()[static_cast<std::size_t>(index)].id;
}

void Label::Draw(Painter& painter, const ScreenRect& rect, float opacity) {
    EnsureLayout(rect);
    float top = rect.y + rect.height;
    if (vertical_ == VerticalAlign::Middle) top -= (rect.height - blockHeight_) * 0.5f;
    if (vertical_ == VerticalAlign::Bottom) top = rect.y + blockHeight_;
    top = std::round(top);
    for (const Fragment& f : fragments_) {
        Color c = f.color.value_or(color_);
        c.a *= (f.color ? color_.a : 1.0f) * opacity;
        painter.DrawText(f.texture, {rect.x + f.x, top - f.y}, c);
    }
}
