/*
 * Issues and checks run tickets that carry their own proof: the issue time and a random nonce in
 * plain text, then an HMAC-SHA256 over both. IssuedMs computes the MAC again with the same secret,
 * so a ticket is accepted only where that secret is held.
 */
#include "server/RunTicket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

// With no secret given, one is drawn at random, so its tickets are good only for this object and
// its copies.
RunTicket::RunTicket(std::vector<std::uint8_t> secret) : Secret_(std::move(secret)) {
    if (Secret_.empty()) {
        Secret_.resize(32);
        if (RAND_bytes(Secret_.data(), static_cast<int>(Secret_.size())) != 1)
            throw std::runtime_error("no random bytes for the ticket secret");
    }
    if (Secret_.size() < 16) throw std::runtime_error("a ticket secret has at least 16 bytes");
}

namespace {

constexpr std::size_t NonceBytes = 8;

std::string Hex(const unsigned char* bytes, std::size_t length) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(Digits[bytes[i] >> 4]);
        text.push_back(Digits[bytes[i] & 15]);
    }
    return text;
}

bool AllOf(const std::string& text, const char* allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

}  // namespace

std::string RunTicket::Mac(const std::string& sealed) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), Secret_.data(), static_cast<int>(Secret_.size()),
         reinterpret_cast<const unsigned char*>(sealed.data()), sealed.size(), mac, &length);
    return Hex(mac, length);
}

std::string RunTicket::Issue(std::int64_t nowMs) const {
    unsigned char nonce[NonceBytes];
    if (RAND_bytes(nonce, sizeof nonce) != 1) throw std::runtime_error("no random bytes for a run ticket");
    const std::string sealed = std::to_string(nowMs) + "." + Hex(nonce, sizeof nonce);
    return sealed + "." + Mac(sealed);
}

std::optional<std::int64_t> RunTicket::IssuedMs(const std::string& ticket, std::int64_t nowMs) const {
    const auto dot = ticket.find('.');
    // At most 15 digits, so std::stoll below cannot overflow.
    if (dot == std::string::npos || dot == 0 || dot > 15) return std::nullopt;
    const auto second = ticket.find('.', dot + 1);
    // With a 13-digit time the second dot must be at 30: 13 + 1 + 16 hex digits. A missing dot
    // fails here too.
    if (second != dot + 1 + 2 * NonceBytes) return std::nullopt;
    const std::string issued = ticket.substr(0, dot);
    if (!AllOf(issued, "0123456789") || !AllOf(ticket.substr(dot + 1, 2 * NonceBytes), "0123456789abcdef"))
        return std::nullopt;
    const std::string mac = Mac(ticket.substr(0, second));
    const std::string given = ticket.substr(second + 1);
    // Sizes are compared first because CRYPTO_memcmp reads mac.size() bytes from both; its time
    // does not depend on where they differ.
    if (given.size() != mac.size() || CRYPTO_memcmp(given.data(), mac.data(), mac.size()) != 0)
        return std::nullopt;
    const std::int64_t at = std::stoll(issued);
    if (at > nowMs) return std::nullopt;
    return at;
}
