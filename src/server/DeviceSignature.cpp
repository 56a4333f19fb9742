/*
 * Verify checks an Ed25519 signature over bytes that Message builds from the submission. Each
 * failure, from a wrong length to a failed OpenSSL call, gives the same false.
 */
#include "server/DeviceSignature.h"

#include <openssl/evp.h>

#include <memory>

#include "worldtable/DeviceKey.h"

std::vector<std::uint8_t> DeviceSignature::Message(const std::string& submissionId, const std::string& name,
                                                   std::span<const std::uint8_t> replay) {
    // The game signs these bytes; one definition keeps the two sides agreeing.
    return DeviceKey::SubmissionMessage(submissionId, name, replay);
}

bool DeviceSignature::Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> message,
                             std::span<const std::uint8_t> signature) {
    if (publicKey.size() != PublicKeyBytes || signature.size() != SignatureBytes) return false;
    // The unique_ptr frees the key on every return path.
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()),
        EVP_PKEY_free);
    if (!key) return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 does its own hashing.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match; OpenSSL reports a mismatch or an error with other values, so a plain
    // truth test would accept negative ones.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                            message.size()) == 1;
}
