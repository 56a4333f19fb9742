/*
 * Makes an Ed25519 key pair with OpenSSL, keeps the public half ready in base64, and signs
 * submissions with the private half.
 */
#include "support/TestDevice.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "server/Base64.h"
#include "server/DeviceSignature.h"

void TestDevice::KeyFree::operator()(evp_pkey_st* key) const { EVP_PKEY_free(key); }

TestDevice::TestDevice() {
    EVP_PKEY* made = nullptr;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    // The && chain stops at the first step that fails, and the context is freed before the throw,
    // so a failure leaks nothing.
    const bool ok = context && EVP_PKEY_keygen_init(context) == 1 && EVP_PKEY_keygen(context, &made) == 1;
    EVP_PKEY_CTX_free(context);
    if (!ok) throw std::runtime_error("OpenSSL made no Ed25519 key");
    Key_.reset(made);
    std::vector<std::uint8_t> raw(32);
    std::size_t n = raw.size();
    EVP_PKEY_get_raw_public_key(Key_.get(), raw.data(), &n);
    Public_ = Base64::Encode(raw);
}

TestDevice::~TestDevice() = default;
TestDevice::TestDevice(TestDevice&&) noexcept = default;
TestDevice& TestDevice::operator=(TestDevice&&) noexcept = default;

std::string TestDevice::Sign(const std::vector<std::uint8_t>& message) const {
    std::vector<std::uint8_t> signature(64);
    std::size_t n = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // No digest is named, because Ed25519 does its own hashing; OpenSSL accepts it only this way,
    // with the whole message signed in one call.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, Key_.get());
    EVP_DigestSign(context, signature.data(), &n, message.data(), message.size());
    EVP_MD_CTX_free(context);
    return Base64::Encode(signature);
}

nlohmann::json TestDevice::Submission(const std::string& id, const std::string& name,
                                      const std::vector<std::uint8_t>& replay) const {
    // The signature covers the replay's raw bytes, not their base64 text, together with id and
    // name: changing one of the three spoils it.
    return {{"id", id},
            {"name", name},
            {"replay", Base64::Encode(replay)},
            {"key", Public_},
            {"signature", Sign(DeviceSignature::Message(id, name, replay))}};
}
