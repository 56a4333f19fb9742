#include "server/DeviceSignature.h"

#include <openssl/evp.h>

#include <memory>

namespace {

void PutLength(std::vector<std::uint8_t>& out, std::size_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
}

}  // namespace

std::vector<std::uint8_t> DeviceSignature::Message(const std::string& submissionId, const std::string& name,
                                                   std::span<const std::uint8_t> replay) {
    static constexpr char Tag[] = "zandoro-run-1";
    std::vector<std::uint8_t> out(Tag, Tag + sizeof Tag - 1);
    PutLength(out, submissionId.size());
    out.insert(out.end(), submissionId.begin(), submissionId.end());
    PutLength(out, name.size());
    out.insert(out.end(), name.begin(), name.end());
    PutLength(out, replay.size());
    out.insert(out.end(), replay.begin(), replay.end());
    return out;
}

bool DeviceSignature::Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> message,
                             std::span<const std::uint8_t> signature) {
    if (publicKey.size() != PublicKeyBytes || signature.size() != SignatureBytes) return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()),
        EVP_PKEY_free);
    if (!key) return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                            message.size()) == 1;
}
