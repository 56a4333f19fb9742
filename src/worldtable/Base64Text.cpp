/*
 * Wraps Nettle's raw encoder and streaming decoder in single calls on whole buffers, with a
 * stricter check of the text before decoding.
 */
#include "worldtable/Base64Text.h"

#include <nettle/base64.h>

#include <algorithm>

std::string Base64Text::Encode(const std::vector<std::uint8_t>& bytes) {
    // The raw encoder adds no terminating zero, so the size is exact: 32 bytes give 44 characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64Text::Decode(const std::string& text) {
    // Nettle's decoder skips white space; a text that carries any is not ours.
    const bool spaced = std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' '; });
    if (text.size() % 4 != 0 || spaced) return std::nullopt;
    base64_decode_ctx context;
    base64_decode_init(&context);
    std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
    std::size_t length = out.size();
    if (!base64_decode_update(&context, &length, out.data(), text.size(), text.data()) ||
        !base64_decode_final(&context))
        return std::nullopt;
    // The buffer was sized for the worst case: "TQ==" reserves 3 bytes but decodes to 1.
    out.resize(length);
    return out;
}
