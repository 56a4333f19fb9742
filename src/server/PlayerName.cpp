/*
 * Checks a name byte by byte, answering with the first broken rule as text, and folds an accepted
 * name to its look-alike key. Key checks nothing itself, so it relies on Refusal having passed the
 * name.
 */
#include "server/PlayerName.h"

#include <cstdio>

namespace {

bool Allowed(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

// Control and non-ASCII bytes are shown as hex, so the reason itself stays printable: 0xc3 gives
// "a non-ASCII byte (0xc3)".
std::string Described(unsigned char c) {
    char text[32];
    if (c < 0x20 || c == 0x7f)
        std::snprintf(text, sizeof text, "a control character (0x%02x)", c);
    else if (c >= 0x80)
        std::snprintf(text, sizeof text, "a non-ASCII byte (0x%02x)", c);
    else
        std::snprintf(text, sizeof text, "'%c'", c);
    return text;
}

}  // namespace

std::string PlayerName::Refusal(std::string_view text) {
    // Bytes, not characters: every allowed character is one byte, so a longer byte string is too long.
    if (text.size() < MinLength) return "a name has at least 3 characters";
    if (text.size() > MaxLength) return "a name has at most 16 characters";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!Allowed(c)) return "a name holds only letters A-Z, digits and spaces, not " + Described(c);
        if (c == ' ' && i > 0 && text[i - 1] == ' ') return "a name has no two spaces together";
    }
    // front() and back() need a non-empty text, which the length check above has ensured.
    if (text.front() == ' ' || text.back() == ' ') return "a name does not begin or end with a space";
    return {};
}

std::string PlayerName::Key(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (const char raw : name) {
        // Lowering comes before the switch, so a capital L also folds to i: "Lo1 5" becomes
        // "iois".
        char c = raw >= 'A' && raw <= 'Z' ? static_cast<char>(raw - 'A' + 'a') : raw;
        switch (c) {
            case ' ':
                // Goes on to the next character, past the push_back below.
                continue;
            case '0':
                c = 'o';
                break;
            case '1':
            case 'l':
                c = 'i';
                break;
            case '5':
                c = 's';
                break;
            default:
                break;
        }
        key.push_back(c);
    }
    return key;
}
