/*
 * Encrypts and decrypts byte strings with AES-CBC through nettle, and derives the key and IV used
 * when a caller gives none. The public encrypt and decrypt calls end in Transform, which picks the
 * cipher by key length and handles the padding. The defaults come from four build seeds: each seed
 * is parsed as a number, written out as text and hashed with MD5, and PBKDF2 then turns a password
 * and salt pair into the IV and another into the key. They live in one static object whose mutex
 * guards later reads and replacements.
 */
#include "objectfiles/cryptography/Encryption.h"

#include <nettle/cbc.h>
#include <nettle/md5.h>
#include <nettle/nettle-meta.h>
#include <nettle/pbkdf2.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <system_error>

#include "BuildSettings.h"
#include "objectfiles/text/Utf8.h"

namespace Orvane::Cryptography {

namespace {

constexpr std::size_t BlockBytes = 16;
constexpr std::size_t MinSaltBytes = 8;

// The key length alone selects the AES variant. The IV is one block long for all three, and is
// checked first, so it is the one reported when both are wrong.
const nettle_cipher& CipherFor(const Bytes& key, const Bytes& iv) {
    if (iv.size() != BlockBytes)
        throw EncryptionError("AES needs a 16-byte IV, got " + std::to_string(iv.size()) + " bytes");
    switch (key.size()) {
        case 16:
            return nettle_aes128;
        case 24:
            return nettle_aes192;
        case 32:
            return nettle_aes256;
        default:
            throw EncryptionError("AES needs a key of 16, 24 or 32 bytes, got " + std::to_string(key.size()) +
                                  " bytes");
    }
}

// The PKCS#7 pad: 1 to 16 bytes, each holding the pad's length.
Bytes Padded(const Bytes& plain) {
    // The pad is never empty, so its last byte can be trusted to hold a length: 5 bytes get 11
    // bytes of value 11, and 16 bytes get a whole extra block of value 16.
    const std::size_t pad = BlockBytes - plain.size() % BlockBytes;
    Bytes padded(plain);
    padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));
    return padded;
}

// The length of plain without its PKCS#7 pad; throws when the pad is not one.
std::size_t UnpaddedLength(const Bytes& plain) {
    const std::size_t pad = plain.empty() ? 0 : plain.back();
    // The size tests must come before all_of, since they keep plain.end() - pad inside the buffer.
    // Empty input gives pad 0 and fails at the first test; a last byte of 3 needs the final three
    // bytes to be 3.
    const bool valid = pad >= 1 && pad <= BlockBytes && pad <= plain.size() &&
                       std::all_of(plain.end() - static_cast<std::ptrdiff_t>(pad), plain.end(),
                                   [pad](std::uint8_t b) { return b == pad; });
    if (!valid) throw EncryptionError("AES padding is invalid (wrong key or damaged data)");
    return plain.size() - pad;
}

// Runs one whole CBC/PKCS#7 transform over input (a whole number of blocks when decrypting).
Bytes Transform(const Bytes& input, const Bytes& key, const Bytes& iv, bool encrypt) {
    const nettle_cipher& cipher = CipherFor(key, iv);
    // The key schedule, in storage aligned for any type.
    std::vector<std::max_align_t> context(cipher.context_size / sizeof(std::max_align_t) + 1);
    // nettle overwrites the IV buffer with the last ciphertext block as it chains, so it works on
    // a copy and the caller's IV stays unchanged.
    Bytes chain(iv);
    if (encrypt) {
        Bytes out = Padded(input);
        cipher.set_encrypt_key(context.data(), key.data());
        // Source and destination are the same buffer, which cbc_encrypt allows; Padded has already
        // made its length a multiple of 16.
        cbc_encrypt(context.data(), cipher.encrypt, BlockBytes, chain.data(), out.size(), out.data(),
                    out.data());
        return out;
    }
    Bytes out(input.size());
    cipher.set_decrypt_key(context.data(), key.data());
    cbc_decrypt(context.data(), cipher.decrypt, BlockBytes, chain.data(), input.size(), out.data(),
                input.data());
    out.resize(UnpaddedLength(out));
    return out;
}

Bytes SeedBytes(const char* seed, const char* role) {
    const std::string_view text(seed);
    double value = 0;
    // The whole text must be one number, so a seed such as 12x is refused instead of being read as
    // 12.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw EncryptionError(std::string("the ") + role + " seed '" + seed +
                              "' of this build is not a number");
    return Encryption::GenerateBytes(value);
}

// The default key and IV; derived by the first caller, thread-safe through the magic static.
struct Defaults {
    std::mutex lock;
    // Members are initialized in declaration order, so the IV is derived before the key and a bad
    // IV seed is the one reported first.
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
    // If a seed is bad the constructor throws, the static stays uninitialized, and the next call
    // tries the derivation again.
    static Defaults defaults;
    return defaults;
}

// Reads or replaces one of the defaults under their lock.
Bytes ReadDefault(Bytes Defaults::*field) {
    Defaults& d = TheDefaults();
    std::lock_guard guard(d.lock);
    // The copy is made before guard releases the lock, so a caller never holds a reference that
    // WriteDefault could change.
    return d.*field;
}

void WriteDefault(Bytes Defaults::*field, Bytes value) {
    // Even when a replacement is the first use, both defaults are derived here before one is
    // overwritten. The length of value is not checked; CipherFor throws for a wrong one when it is
    // used.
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
    // Encryption pads even empty input to one block, so empty ciphertext cannot be a valid result.
    if (cipher.empty() || cipher.size() % BlockBytes != 0)
        throw EncryptionError("AES ciphertext of " + std::to_string(cipher.size()) +
                              " bytes is not a whole number of 16-byte blocks");
    return Transform(cipher, key, iv, false);
}

// Without a precision, to_chars writes the shortest digits that read back as the same double, so
// 5.0 becomes 5 and 0.5 stays 0.5. GenerateBytes hashes this exact text, so another format would
// change the derived defaults and files written with them would no longer decrypt.
std::string Encryption::NumberText(double start) {
    char text[400];  // room for any double in fixed notation
    const auto [end, error] = std::to_chars(text, text + sizeof text, start, std::chars_format::fixed);
    if (error != std::errc()) throw EncryptionError("cannot format a seed");
    return std::string(text, end);
}

Bytes Encryption::GenerateBytes(double start) {
    const std::string text = NumberText(start);
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    // The digest is 16 bytes, which meets the 8-byte minimum when it serves as a salt in
    // GetIVOrKey.
    Bytes digest(MD5_DIGEST_SIZE);
    md5_digest(&context, digest.size(), digest.data());
    return digest;
}

Bytes Encryption::GetIVOrKey(const Bytes& password, const Bytes& salt, int iterations) {
    if (salt.size() < MinSaltBytes)
        throw EncryptionError("the key derivation needs a salt of at least 8 bytes");
    if (iterations < 1) throw EncryptionError("the key derivation needs at least one iteration");
    // Counts above MaxIterations are lowered to it without an error, so they derive the same bytes
    // as MaxIterations itself.
    const int count = std::min(iterations, MaxIterations);
    // Key and IV get the same length, and CipherFor takes only a 16-byte IV, so the default IV is
    // usable only while KeyBytesSize is 16.
    Bytes derived(KeyBytesSize);
    pbkdf2_hmac_sha1(password.size(), password.data(), static_cast<unsigned>(count), salt.size(), salt.data(),
                     derived.size(), derived.data());
    return derived;
}

}  // namespace Orvane::Cryptography
