/*
 * Decodes server bytes to code points, filters and cuts them, then encodes the rest as UTF-8.
 * Cutting code points rather than bytes keeps a multi-byte character from being split.
 */
#include "twitter/ServerText.h"

#include <algorithm>
#include <vector>

#include "objectfiles/text/Utf8.h"

namespace Orvane::Twitter {

namespace {

bool IsLineSpace(char32_t c) { return c == '\t' || c == '\n' || c == '\r'; }

// C0 and C1 controls, DEL, and the marks that reorder or hide text.
bool IsDropped(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::string ServerText::Clean(std::string_view raw, std::size_t maxCharacters) {
    std::vector<char32_t> kept;
    // Stops at one character over the limit, which is enough to show that a cut is needed. With a
    // limit of 5, "abcdefgh" stops at 6 kept, shrinks to "abcd" and gains the ellipsis.
    for (std::size_t pos = 0; pos < raw.size() && kept.size() <= maxCharacters;) {
        char32_t c = Utf8::Next(raw, pos);
        // Must come before IsDropped, which also matches these controls and would join the words
        // around them.
        if (IsLineSpace(c))
            c = ' ';
        else if (IsDropped(c))
            continue;
        if (c == ' ' && (kept.empty() || kept.back() == ' ')) continue;  // no runs of blanks
        kept.push_back(c);
    }
    if (kept.size() > maxCharacters) {
        kept.resize(maxCharacters > 0 ? maxCharacters - 1 : 0);
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        if (maxCharacters > 0) kept.push_back(U'\u2026');
    }
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    std::string out;
    for (const char32_t c : kept) Utf8::Append(out, c);
    return out;
}

bool ServerText::IsPlainToken(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace Orvane::Twitter
