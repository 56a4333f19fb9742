#include "objectfiles/cryptography/Encryption.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <system_error>

#include "BuildSettings.h"
#include "objectfiles/text/Utf8.h"

namespace Orvane::Cryptography {

namespace {

constexpr int BlockBytes = 16;
constexpr std::size_t MinSaltBytes = 8;

// The newest OpenSSL error as text, or the fallback when OpenSSL queued none.
std::string OpenSslReason(const char* fallback) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return fallback;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

const EVP_CIPHER* CipherFor(const Bytes& key, const Bytes& iv) {
    if (iv.size() != BlockBytes)
        throw EncryptionError("AES needs a 16-byte IV, got " + std::to_string(iv.size()) + " bytes");
    switch (key.size()) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            throw EncryptionError("AES needs a key of 16, 24 or 32 bytes, got " + std::to_string(key.size()) +
                                  " bytes");
    }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Runs one whole CBC/PKCS#7 transform over input; the context is freed on every path.
Bytes Transform(const Bytes& input, const Bytes& key, const Bytes& iv, bool encrypt) {
    const EVP_CIPHER* cipher = CipherFor(key, iv);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) throw EncryptionError("cannot create an AES context");
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw EncryptionError("cannot set up AES: " + OpenSslReason("unknown error"));

    Bytes output(input.size() + BlockBytes);
    int written = 0;
    if (!input.empty() && EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                                           static_cast<int>(input.size())) != 1)
        throw EncryptionError("AES failed: " + OpenSslReason("unknown error"));
    int last = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
        ERR_clear_error();
        throw EncryptionError("AES padding is invalid (wrong key or damaged data)");
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

Bytes SeedBytes(const char* seed, const char* role) {
    const std::string_view text(seed);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw EncryptionError(std::string("the ") + role + " seed '" + seed +
                              "' of this build is not a number");
    return Encryption::GenerateBytes(value);
}

// The default key and IV; derived by the first caller, thread-safe through the magic static.
struct Defaults {
    std::mutex lock;
    Bytes iv;
    Bytes key;

    Defaults()
        : iv(Encryption::GetIVOrKey(SeedBytes(BuildSettings::IvPasswordSeed, "IV password"),
                                    SeedBytes(BuildSettings::IvSaltSeed, "IV salt"),
                                    Encryption::MaxIterations)),
          key(Encryption::GetIVOrKey(SeedBytes(BuildSettings::KeyPasswordSeed, "key password"),
                                     SeedBytes(BuildSettings::KeySaltSeed, "key salt"),
                                     Encryption::MaxIterations)) {}
};

Defaults& TheDefaults() {
    static Defaults defaults;
    return defaults;
}

// Reads or replaces one of the defaults under their lock.
Bytes ReadDefault(Bytes Defaults::*field) {
    Defaults& d = TheDefaults();
    std::lock_guard guard(d.lock);
    return d.*field;
}

void WriteDefault(Bytes Defaults::*field, Bytes value) {
    Defaults& d = TheDefaults();
    std::lock_guard guard(d.lock);
    d.*field = std::move(value);
}

}  // namespace

Bytes Encryption::DefaultIV() { return ReadDefault(&Defaults::iv); }

void Encryption::SetDefaultIV(Bytes iv) { WriteDefault(&Defaults::iv, std::move(iv)); }

Bytes Encryption::DefaultKey() { return ReadDefault(&Defaults::key); }

void Encryption::SetDefaultKey(Bytes key) { WriteDefault(&Defaults::key, std::move(key)); }

Bytes Encryption::EncryptString(std::string_view s, const Bytes& key, const Bytes& iv) {
    return EncryptBytes(Bytes(s.begin(), s.end()), key, iv);
}

Bytes Encryption::EncryptString(std::string_view s) { return EncryptString(s, DefaultKey(), DefaultIV()); }

std::string Encryption::DecryptString(const Bytes& s, const Bytes& key, const Bytes& iv) {
    const Bytes plain = DecryptBytes(s, key, iv);
    return Utf8::FromBytes(plain.data(), plain.size());
}

std::string Encryption::DecryptString(const Bytes& s) { return DecryptString(s, DefaultKey(), DefaultIV()); }

Bytes Encryption::EncryptBytes(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    return Transform(plain, key, iv, true);
}

Bytes Encryption::DecryptBytes(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
    CipherFor(key, iv);  // a bad key or IV is reported before a bad length
    if (cipher.empty() || cipher.size() % BlockBytes != 0)
        throw EncryptionError("AES ciphertext of " + std::to_string(cipher.size()) +
                              " bytes is not a whole number of 16-byte blocks");
    return Transform(cipher, key, iv, false);
}

std::string Encryption::NumberText(double start) {
    char text[400];  // room for any double in fixed notation
    const auto [end, error] = std::to_chars(text, text + sizeof text, start, std::chars_format::fixed);
    if (error != std::errc()) throw EncryptionError("cannot format a seed");
    return std::string(text, end);
}

Bytes Encryption::GenerateBytes(double start) {
    const std::string text = NumberText(start);
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
        throw EncryptionError("MD5 failed: " + OpenSslReason("unknown error"));
    digest.resize(length);
    return digest;
}

Bytes Encryption::GetIVOrKey(const Bytes& password, const Bytes& salt, int iterations) {
    if (salt.size() < MinSaltBytes)
        throw EncryptionError("the key derivation needs a salt of at least 8 bytes");
    if (iterations < 1) throw EncryptionError("the key derivation needs at least one iteration");
    const int count = std::min(iterations, MaxIterations);
    Bytes derived(KeyBytesSize);
    if (PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(password.data()),
                               static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                               count, KeyBytesSize, derived.data()) != 1)
        throw EncryptionError("PBKDF2 failed: " + OpenSslReason("unknown error"));
    return derived;
}

}  // namespace Orvane::Cryptography
