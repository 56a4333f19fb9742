// Base64: the standard alphabet with padding, as a submission carries its replay, key and
// signature. Decoding is strict: any other character, a wrong length or padding inside is
// refused (empty optional), never read past.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Base64 {
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};
