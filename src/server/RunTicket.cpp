#include "server/RunTicket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

RunTicket::RunTicket(std::vector<std::uint8_t> secret) : Secret_(std::move(secret)) {
    if (Secret_.empty()) {
        Secret_.resize(32);
        if (RAND_bytes(Secret_.data(), static_cast<int>(Secret_.size())) != 1)
            throw std::runtime_error("no random bytes for the ticket secret");
    }
    if (Secret_.size() < 16) throw std::runtime_error("a ticket secret has at least 16 bytes");
}

std::string RunTicket::Mac(const std::string& issued) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), Secret_.data(), static_cast<int>(Secret_.size()),
         reinterpret_cast<const unsigned char*>(issued.data()), issued.size(), mac, &length);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(Hex[mac[i] >> 4]);
        text.push_back(Hex[mac[i] & 15]);
    }
    return text;
}

std::string RunTicket::Issue(std::int64_t nowMs) const {
    const std::string issued = std::to_string(nowMs);
    return issued + "." + Mac(issued);
}

std::optional<std::int64_t> RunTicket::IssuedMs(const std::string& ticket, std::int64_t nowMs) const {
    const auto dot = ticket.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 15) return std::nullopt;
    const std::string issued = ticket.substr(0, dot);
    if (issued.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const std::string mac = Mac(issued);
    const std::string given = ticket.substr(dot + 1);
    if (given.size() != mac.size() || CRYPTO_memcmp(given.data(), mac.data(), mac.size()) != 0)
        return std::nullopt;
    const std::int64_t at = std::stoll(issued);
    if (at > nowMs) return std::nullopt;
    return at;
}
