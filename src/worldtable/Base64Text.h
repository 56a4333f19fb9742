// Base64Text: the standard base64 alphabet with padding (Nettle), as the world table carries a
// run's replay, the device key and the signature, and the outbox stores the replay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Base64Text {
    static std::string Encode(const std::vector<std::uint8_t>& bytes);
    // Empty for text that is not padded base64 (white space, padding inside or a wrong length).
    static std::optional<std::vector<std::uint8_t>> Decode(const std::string& text);
};
