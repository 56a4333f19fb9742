/*
 * Turns bytes of several encodings into UTF-8 and walks UTF-8 text one code point at a time.
 * FromBytes looks for a byte-order mark and hands the rest to FromUtf8 or FromWide, which build
 * repaired text through Append. Next is the one decoder: IsValid and the repair loop of FromUtf8
 * both rely on its rule that a bad sequence moves on by a single byte.
 */
#include "objectfiles/text/Utf8.h"

namespace Orvane {

namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Code units of UTF-16 or UTF-32 in either byte order, converted to UTF-8.
std::string FromWide(const std::uint8_t* data, std::size_t size, int unitBytes, bool bigEndian) {
    std::string out;
    out.reserve(size);
    auto unit = [&](std::size_t at) {
        char32_t value = 0;
        for (int i = 0; i < unitBytes; ++i) {
            // The first byte is the lowest in little-endian and the highest in big-endian: 41 00
            // and 00 41 both give U+0041.
            const int shift = bigEndian ? (unitBytes - 1 - i) * 8 : i * 8;
            value |= static_cast<char32_t>(data[at + i]) << shift;
        }
        return value;
    };
    const std::size_t count = size / unitBytes;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i * unitBytes);
        // A high surrogate is joined only to a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600. Any other second unit is left for its own turn.
        if (unitBytes == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            const char32_t low = unit((i + 1) * unitBytes);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        Utf8::Append(out, c);  // lone surrogates and out-of-range values become U+FFFD
    }
    if (size % unitBytes != 0) Utf8::Append(out, Utf8::Replacement);  // a dangling partial unit
    return out;
}

// UTF-8 bytes as they are, with every invalid sequence replaced.
std::string FromUtf8(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Utf8::IsValid(text)) return std::string(text);
    std::string out;
    // A starting size only: one bad byte becomes the three bytes of U+FFFD, so out can grow past
    // it.
    out.reserve(size);
    std::size_t pos = 0;
    while (pos < text.size()) Utf8::Append(out, Utf8::Next(text, pos));
    return out;
}

}  // namespace

void Utf8::Append(std::string& out, char32_t c) {
    if (IsSurrogate(c) || c > 0x10FFFF) c = Replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Utf8::Next(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(pos);
    int length = 0;
    char32_t c = 0;
    // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return Replacement;
    }
    // Tested before any continuation byte is read, so the loop stays inside text. The caller must
    // pass pos below text.size().
    if (pos + length > text.size()) {
        ++pos;
        return Replacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // The byte that broke the sequence is not consumed, as it may start a character: E2 41
            // 42 gives U+FFFD, then A and B.
            ++pos;
            return Replacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || IsSurrogate(c)) {
        ++pos;
        return Replacement;
    }
    pos += length;
    return c;
}

bool Utf8::IsValid(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = Next(text, pos);
        // U+FFFD written out in full is valid; a one-byte step onto it means a bad sequence.
        if (c == Replacement && pos - start != 3) return false;
    }
    return true;
}

std::string Utf8::FromBytes(const std::uint8_t* data, std::size_t size) {
    const auto starts = [&](std::initializer_list<std::uint8_t> mark) {
        if (size < mark.size()) return false;
        std::size_t i = 0;
        for (std::uint8_t b : mark)
            if (data[i++] != b) return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) return FromUtf8(data + 3, size - 3);
    // Must come before the UTF-16 test, since this UTF-32 mark also begins with FF FE.
    if (starts({0xFF, 0xFE, 0x00, 0x00})) return FromWide(data + 4, size - 4, 4, false);
    if (starts({0x00, 0x00, 0xFE, 0xFF})) return FromWide(data + 4, size - 4, 4, true);
    if (starts({0xFF, 0xFE})) return FromWide(data + 2, size - 2, 2, false);
    if (starts({0xFE, 0xFF})) return FromWide(data + 2, size - 2, 2, true);
    return FromUtf8(data, size);
}

}  // namespace Orvane
