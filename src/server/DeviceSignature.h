// DeviceSignature: a device's Ed25519 signature on a submission (OpenSSL). A device makes its
// key pair once and signs every run it sends; the server keeps the public key with the name, so
// only that device can post under it. What is signed is Message(): the submission id, the
// name and the replay's bytes, each after its length, so no field can spill into the next.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct DeviceSignature {
    static constexpr std::size_t PublicKeyBytes = 32;
    static constexpr std::size_t SignatureBytes = 64;

    // The bytes a submission's signature covers.
    static std::vector<std::uint8_t> Message(const std::string& submissionId, const std::string& name,
                                             std::span<const std::uint8_t> replay);
    // Whether signature is publicKey's Ed25519 signature of message; false for keys or
    // signatures of the wrong size.
    static bool Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> message,
                       std::span<const std::uint8_t> signature);
};
