// UTF-8 checks and conversions shared by the cipher's text reader and the XML serializer.
// Strings in this library are UTF-8; these helpers never throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane {

class Utf8 {
  public:
    static constexpr char32_t Replacement = 0xFFFD;

    // Appends the UTF-8 form of code point c (a surrogate or a value past U+10FFFF appends U+FFFD).
    static void Append(std::string& out, char32_t c);
    // Decodes the code point at text[pos] and advances pos past it; an invalid or truncated
    // sequence yields U+FFFD and advances pos by one byte.
    static char32_t Next(std::string_view text, std::size_t& pos);
    // True when text is well-formed UTF-8 (no overlong forms, no surrogates).
    static bool IsValid(std::string_view text);
    // True for the characters an XML 1.0 document may hold (tab, LF, CR, no other controls).
    static bool IsXmlCharacter(char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
               (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    }
    // Decodes bytes as text: a byte-order mark (UTF-8, UTF-16 or UTF-32, either byte order)
    // picks the encoding and is dropped; without one the bytes are UTF-8. Invalid input becomes
    // U+FFFD, so the result is always valid UTF-8.
    static std::string FromBytes(const std::uint8_t* data, std::size_t size);
};

}  // namespace Orvane
