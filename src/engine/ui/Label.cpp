/*
 * Turns a string into positioned pieces of text, then draws them or finds links among them. Two
 * cached steps do the work: Reparse splits the text into runs, and Relayout breaks the runs into
 * lines and fills Fragments_. Setters only clear the flags of the steps they affect, and the next
 * query or Draw redoes those steps. The caches are mutable so that const queries can fill them.
 * Drawing and link lookup read the same fragments.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Fonts.h"
#include "engine/render/Painter.h"
#include "engine/ui/Canvas.h"

namespace ZEngine {

Label::Label(std::string_view text, int fontSize, Color color) : Text_(text), Color_(color) {
    // Through the setter, so that the lower bound of 1 holds here too.
    SetFontSize(fontSize);
}

void Label::SetText(std::string_view text) {
    if (text == Text_) return;
    Text_.assign(text);
    // New text needs both steps again. Size, weight, wrapping, alignment and line limit clear only
    // LaidOut_, since the runs do not depend on them.
    Parsed_ = false;
    LaidOut_ = false;
}

void Label::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == FontSize_) return;
    FontSize_ = size;
    LaidOut_ = false;
}

void Label::SetBold(bool bold) {
    if (bold == Bold_) return;
    Bold_ = bold;
    LaidOut_ = false;
}

void Label::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    if (horizontal == Horizontal_ && vertical == Vertical_) return;
    Horizontal_ = horizontal;
    Vertical_ = vertical;
    LaidOut_ = false;
}

void Label::SetWrap(bool wrap) {
    if (wrap == Wrap_) return;
    Wrap_ = wrap;
    LaidOut_ = false;
}

void Label::SetRichText(bool rich) {
    if (rich == Rich_) return;
    Rich_ = rich;
    // The same text splits into different runs with and without tags, so the parse goes stale as
    // well.
    Parsed_ = false;
    LaidOut_ = false;
}

void Label::SetMaxLines(int lines) {
    // Negative limits become 0, which shows every line.
    lines = std::max(0, lines);
    if (lines == MaxLines_) return;
    MaxLines_ = lines;
    LaidOut_ = false;
}

std::size_t Label::FittingPrefix(std::string_view word, int pixelSize, float maxWidth) const {
    // Character boundaries, so that no UTF-8 sequence is split.
    std::vector<std::size_t> ends;
    for (std::size_t at = 1; at <= word.size(); ++at)
        if (at == word.size() || (static_cast<unsigned char>(word[at]) & 0xC0) != 0x80) ends.push_back(at);
    // The longest prefix that fits, found by halving (widths only grow); at least one character.
    std::size_t low = 0;
    // The word must not be empty: ends would be empty too, and its size less one would wrap round.
    std::size_t high = ends.size() - 1;
    while (low < high) {
        // Rounded up, or low 0 and high 1 would give 0 again and the loop would not end. With 5
        // characters of which 3 fit, middle is 2 (fits), then 3 (too wide), which leaves index 2,
        // the end of the third character.
        const std::size_t middle = (low + high + 1) / 2;
        if (Fonts::MeasureWidth(word.substr(0, ends[middle]), pixelSize, Bold_) <= maxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    // Index 0 is returned without being measured, so a first character wider than the line is
    // still taken and the caller moves on.
    return ends[low];
}

void Label::Reparse() const {
    if (Rich_) {
        Document_ = RichText::Parse(Text_);
    } else {
        Document_ = {};
        // Without markup the whole text is one run with no colour of its own and no link. Empty
        // text gives no run.
        if (!Text_.empty()) Document_.runs.push_back({Text_, std::nullopt, -1});
    }
    Parsed_ = true;
}

const RichTextDocument& Label::Document() const {
    if (!Parsed_) Reparse();
    return Document_;
}

void Label::Relayout(int pixelSize, float maxWidth) const {
    const RichTextDocument& doc = Document();
    Fragments_.clear();
    const float lineHeight = static_cast<float>(Fonts::LineHeight(pixelSize, Bold_));
    // The part of one run that stands on one line. A run may span several lines, and a line may
    // hold several runs.
    struct Piece {
        std::string text;
        std::size_t run;
    };
    // Starts with one empty line so that back() is valid from the outset. Empty text is therefore
    // still one line high.
    std::vector<std::vector<Piece>> lines(1);
    // Width of the line if extra were added for this run. When the last piece belongs to the same
    // run, it is measured joined with extra, as append will join them.
    auto lineWidth = [&](const std::vector<Piece>& line, std::size_t run, std::string_view extra) {
        float w = 0;
        for (const Piece& p : line)
            if (p.run != run || &p != &line.back()) w += Fonts::MeasureWidth(p.text, pixelSize, Bold_);
        std::string last = (!line.empty() && line.back().run == run) ? line.back().text : std::string();
        last.append(extra);
        return w + Fonts::MeasureWidth(last, pixelSize, Bold_);
    };
    // Extends the last piece while the run stays the same, otherwise starts a new one.
    auto append = [&](std::size_t run, std::string_view text) {
        auto& line = lines.back();
        if (line.empty() || line.back().run != run) line.push_back({{}, run});
        line.back().text.append(text);
    };
    auto trimLine = [&](std::vector<Piece>& line) {
        // Spaces at the end of a wrapped line do not count for alignment.
        while (!line.empty() && !line.back().text.empty() && line.back().text.back() == ' ')
            line.back().text.pop_back();
    };
    auto breakLine = [&] {
        trimLine(lines.back());
        lines.emplace_back();
    };
    for (std::size_t r = 0; r < doc.runs.size(); ++r) {
        const std::string& text = doc.runs[r].text;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                // Two newlines in a row leave an empty line between them.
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
            // Measured without the spaces after the word, so these may pass the edge without
            // forcing a break. At a width of 100, a line of 70 and a word of 40 make 110, and the
            // word moves down. An empty line is never broken, as that would gain nothing.
            if (Wrap_ && maxWidth > 0 && !lines.back().empty() && !word.empty() &&
                lineWidth(lines.back(), r, word) > maxWidth)
                breakLine();
            if (Wrap_ && maxWidth > 0 && Fonts::MeasureWidth(word, pixelSize, Bold_) > maxWidth) {
                // Wider than a whole line: broken between characters, as many as fit on each line.
                std::string_view rest = word;
                for (;;) {
                    // At least one character comes off each time, so the loop ends however narrow
                    // the line is.
                    const std::size_t fits = FittingPrefix(rest, pixelSize, maxWidth);
                    append(r, rest.substr(0, fits));
                    rest.remove_prefix(fits);
                    if (rest.empty()) break;
                    lines.emplace_back();
                }
                // The spaces after the word stay with its last part.
                append(r, std::string_view(text.data() + end, spaces - end));
            } else {
                append(r, std::string_view(text.data() + i, spaces - i));
            }
            i = spaces;
        }
    }
    if (MaxLines_ > 0 && lines.size() > static_cast<std::size_t>(MaxLines_)) {
        // What does not fit ends in an ellipsis on the last line kept.
        lines.resize(static_cast<std::size_t>(MaxLines_));
        auto& last = lines.back();
        trimLine(last);
        // A kept line without pieces needs one to carry the ellipsis; it takes the style of the
        // text's last run.
        if (last.empty()) last.push_back({{}, doc.runs.empty() ? 0 : doc.runs.size() - 1});
        constexpr std::string_view ellipsis = "\xe2\x80\xa6";
        std::string& tail = last.back().text;
        tail.append(ellipsis);
        const auto width = [&] {
            float w = 0;
            for (const Piece& p : last) w += Fonts::MeasureWidth(p.text, pixelSize, Bold_);
            return w;
        };
        // Takes one character at a time from before the ellipsis until the line fits. Only the
        // last piece shrinks, and the loop stops once nothing but the ellipsis is left in it. For
        // "abc…", 6 bytes with 3 for the ellipsis, cut is 2 and one byte goes, leaving "ab…".
        while (maxWidth > 0 && width() > maxWidth && tail.size() > ellipsis.size()) {
            std::size_t cut = tail.size() - ellipsis.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(tail[cut]) & 0xC0) == 0x80)
                --cut;  // a whole character
            tail.erase(cut, tail.size() - ellipsis.size() - cut);
        }
    }
    float y = 0;
    for (const auto& line : lines) {
        float width = 0;
        for (const Piece& p : line) width += Fonts::MeasureWidth(p.text, pixelSize, Bold_);
        float x = 0;
        // In a width of 200, a line of 120 starts at 40 when centred and at 80 when right-aligned.
        // An unwrapped line wider than the rectangle gets a negative x.
        if (Horizontal_ == HorizontalAlign::Center) x = (maxWidth - width) * 0.5f;
        if (Horizontal_ == HorizontalAlign::Right) x = maxWidth - width;
        for (const Piece& p : line) {
            Fragment f;
            f.texture.Set(p.text, pixelSize, Bold_);
            f.color = doc.runs[p.run].color;
            f.link = doc.runs[p.run].link;
            // Only the stored position is rounded; x itself runs on unrounded, so the roundings do
            // not add up along the line.
            f.x = std::round(x);
            f.y = y;
            f.width = static_cast<float>(f.texture.Width());
            f.height = lineHeight;
            x += f.width;
            Fragments_.push_back(std::move(f));
        }
        // Lines without pieces advance too, which keeps empty lines visible as gaps.
        y += lineHeight;
    }
    BlockHeight_ = y;
    // What EnsureLayout compares to decide whether this layout still holds.
    LayoutPixelSize_ = pixelSize;
    LayoutWidth_ = maxWidth;
    LayoutFonts_ = Fonts::Generation();
    LaidOut_ = true;
}

void Label::EnsureLayout(const ScreenRect& rect) const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->Scale() : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(FontSize_ * scale)));
    // Only the width enters the layout. Fragments are relative to the block, so moving the label
    // or changing its height costs no new one.
    const float width = std::round(rect.width);
    // New faces may measure the same text otherwise (a character the start's cut drew as a box).
    if (LaidOut_ && pixelSize == LayoutPixelSize_ && width == LayoutWidth_ &&
        LayoutFonts_ == Fonts::Generation())
        return;
    Relayout(pixelSize, width);
}

const std::vector<Label::Fragment>& Label::Layout() const {
    EnsureLayout(ScreenRectangle());
    return Fragments_;
}

float Label::BlockHeight() const {
    // Called for its effect: it brings BlockHeight_ up to date.
    Layout();
    return BlockHeight_;
}

Vec2 Label::BlockTopLeft() const {
    const ScreenRect rect = ScreenRectangle();
    EnsureLayout(rect);
    // For a rectangle from 100 to 160 and a block 40 high, the top is 160 for Top, 150 for Middle
    // and 140 for Bottom.
    float top = rect.y + rect.height;  // screen y of the rectangle's top edge
    if (Vertical_ == VerticalAlign::Middle) top -= (rect.height - BlockHeight_) * 0.5f;
    if (Vertical_ == VerticalAlign::Bottom) top = rect.y + BlockHeight_;
    return {rect.x, std::round(top)};
}

int Label::LinkIndexAt(Vec2 screen) const {
    if (!IsShown()) return -1;
    // Must come before the loop, since it brings Fragments_ up to date.
    const Vec2 origin = BlockTopLeft();
    for (const Fragment& f : Fragments_) {
        if (f.link < 0) continue;
        // Fragments count y down from the block's top, the screen counts up. With the origin at
        // 150, a fragment at y 20 and 20 high covers 110 to 130.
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
    // The same placement as in BlockTopLeft, but for the rectangle passed in. The two must change
    // together, or links would be found beside the text drawn.
    float top = rect.y + rect.height;
    if (Vertical_ == VerticalAlign::Middle) top -= (rect.height - BlockHeight_) * 0.5f;
    if (Vertical_ == VerticalAlign::Bottom) top = rect.y + BlockHeight_;
    top = std::round(top);
    for (const Fragment& f : Fragments_) {
        Color c = f.color.value_or(Color_);
        // A tag's colour is faded by the label's alpha here. Text without one already has that
        // alpha in Color_, and multiplying again would fade it twice.
        c.a *= (f.color ? Color_.a : 1.0f) * opacity;
        painter.DrawText(f.texture, {rect.x + f.x, top - f.y}, c);
    }
}

}  // namespace ZEngine
