/*
 * Splits marked-up text into runs of one colour and link, in a single pass. Run walks the
 * characters and offers whatever stands between '<' and '>' to Tag; what Tag refuses stays in the
 * text. Open tags lie on two stacks, and Append styles each character by their tops. ParseColor
 * serves the colour tags and can be called by itself.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace ZEngine {

namespace {

// Red is in the highest byte of rgba and alpha in the lowest, the order FromRgba unpacks.
struct NamedColor {
    std::string_view name;
    unsigned rgba;
};

// The standard rich-text colour names.
constexpr NamedColor namedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

// Orange, 0xffa500ff, becomes 1, 165/255 (about 0.647), 0 and 1.
Color FromRgba(unsigned v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one pair of matching quotes, single or double. A lone or unmatched quote stays part of
// the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

class Parser {
  public:
    // For one use per Parser: the document is moved out at the end and the stacks are not cleared.
    RichTextDocument Run(std::string_view s) {
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '<') {
                const std::size_t close = s.find('>', i + 1);
                // On refusal only the '<' becomes text and scanning goes on right after it. In "a
                // < b <color=red>c" the first '<' reaches as far as the tag's '>' and is refused,
                // yet the real tag is still found later.
                if (close != std::string_view::npos && Tag(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(s[i]);
            ++i;
        }
        return std::move(Doc_);
    }

  private:
    bool Tag(std::string_view tag) {
        if (StartsWith(tag, "color=")) {
            auto color = RichText::ParseColor(Unquote(tag.substr(6)));
            // A tag with an unknown colour stays visible as text, and so does its closing tag when
            // no other colour is open.
            if (!color) return false;
            Colors_.push_back(*color);
            return true;
        }
        if (tag == "/color") {
            if (Colors_.empty()) return false;
            Colors_.pop_back();
            return true;
        }
        if (StartsWith(tag, "link=")) {
            // The link is listed when its tag opens, so indices follow the order of opening tags
            // and a link without text still has an entry.
            Doc_.links.push_back({std::string(Unquote(tag.substr(5))), {}});
            Links_.push_back(static_cast<int>(Doc_.links.size()) - 1);
            return true;
        }
        if (tag == "/link") {
            if (Links_.empty()) return false;
            // Colours and links close independently, so their tags may overlap without being
            // nested.
            Links_.pop_back();
            return true;
        }
        return false;
    }

    void Append(char c) {
        std::optional<Color> color;
        if (!Colors_.empty()) color = Colors_.back();
        const int link = Links_.empty() ? -1 : Links_.back();
        // A new run starts only when the style differs from the last run's, so two red stretches
        // with nothing between them merge. Links have an index each and stay apart even with equal
        // identifiers.
        if (Doc_.runs.empty() || Doc_.runs.back().color != color || Doc_.runs.back().link != link)
            Doc_.runs.push_back({{}, color, link});
        Doc_.runs.back().text.push_back(c);
        // The link gathers its whole text here, even when colours split it into several runs.
        if (link >= 0) Doc_.links[static_cast<std::size_t>(link)].text.push_back(c);
    }

    RichTextDocument Doc_;
    // The innermost open tag is last; closing it brings back the one around it.
    std::vector<Color> Colors_;
    std::vector<int> Links_;
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Three or four digits are the short form, six or eight the long one; the fourth digit or
        // fourth pair is alpha, which is otherwise 255.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        unsigned digits[8];
        for (std::size_t i = 0; i < hex.size(); ++i) {
            const int d = HexDigit(hex[i]);
            if (d < 0) return std::nullopt;
            digits[i] = static_cast<unsigned>(d);
        }
        unsigned r, g, b, a = 255;
        if (hex.size() <= 4) {
            // Times 17 doubles the digit: a is 10, and 170 is 0xaa.
            r = digits[0] * 17;
            g = digits[1] * 17;
            b = digits[2] * 17;
            if (hex.size() == 4) a = digits[3] * 17;
        } else {
            r = digits[0] * 16 + digits[1];
            g = digits[2] * 16 + digits[3];
            b = digits[4] * 16 + digits[5];
            if (hex.size() == 8) a = digits[6] * 16 + digits[7];
        }
        return FromRgba(r << 24 | g << 16 | b << 8 | a);
    }
    for (const NamedColor& named : namedColors) {
        if (named.name.size() != value.size()) continue;
        bool same = true;
        // Only the value is lowered, as the table's names are lower case already; "Red" matches
        // "red". The sizes are equal by now, so both indices stay in range.
        for (std::size_t i = 0; i < value.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(value[i])) == named.name[i];
        if (same) return FromRgba(named.rgba);
    }
    return std::nullopt;
}

RichTextDocument RichText::Parse(std::string_view markup) { return Parser().Run(markup); }

std::string RichText::PlainText(std::string_view markup) {
    std::string plain;
    // Recognised tags vanish, while refused ones remain, being part of the runs.
    for (const TextRun& run : Parse(markup).runs) plain += run.text;
    return plain;
}

}  // namespace ZEngine
