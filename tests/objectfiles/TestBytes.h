// Small helpers the object-file tests share: hex literals and byte arrays from text.
#pragma once

#include <string>
#include <string_view>

#include "objectfiles/text/Bytes.h"

inline Orvane::Bytes FromHex(std::string_view hex) {
    Orvane::Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

inline Orvane::Bytes BytesOf(std::string_view text) { return Orvane::Bytes(text.begin(), text.end()); }

inline std::string TextOf(const Orvane::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
