// RichText: the markup of labels, parsed into runs of plain text with a colour and a link.
//   <color=red>…</color>, <color=#rrggbb>…</color>, <color=#rrggbbaa>…</color> (also #rgb, #rgba,
//   and the value in double or single quotes) set the colour; <link="id">…</link> (or
//   <link=id>) marks a link with an identifier, which may be empty. Tags nest; a closing tag
//   closes the innermost open tag of its kind and is shown as text when none is open. Anything
//   else between angle brackets, and a tag with a value that is not a colour, is shown as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"

namespace ZEngine {

struct TextRun {
    std::string text;
    std::optional<Color> color;  // none: the label's own colour
    int link = -1;               // index into the links, -1 outside links
    bool operator==(const TextRun&) const = default;
};

struct TextLink {
    std::string id;
    std::string text;  // the text directly inside it (not inside a nested link)
    bool operator==(const TextLink&) const = default;
};

struct RichTextDocument {
    std::vector<TextRun> runs;    // adjacent runs of equal colour and link are merged
    std::vector<TextLink> links;  // in order of their opening tags
};

namespace RichText {

// Parses markup; never fails (what is not a known tag is text).
RichTextDocument Parse(std::string_view markup);
// The text without its tags.
std::string PlainText(std::string_view markup);
// A colour by name (the usual rich-text names: red, green, blue, white, black, yellow, cyan,
// magenta, orange, purple, grey, …) or by #hex; nullopt when it is neither.
std::optional<Color> ParseColor(std::string_view value);

}  // namespace RichText

}  // namespace ZEngine
