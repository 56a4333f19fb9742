// The library's AES encryption: the default key and IV, and string encryption.
//
// The default key and IV are derived once, on first use, from the four seeds of the build
// (BuildSettings): each seed's text is hashed with MD5, and a password and a salt hash go through
// PBKDF2-HMAC-SHA1 with 1024 iterations. They live only in memory. Every cipher operation uses
// AES in CBC mode with PKCS#7 padding; the key length (16, 24 or 32 bytes) picks AES-128, -192 or
// -256, and the IV must be 16 bytes. Ciphertext is raw: no header, IV or length in front.
// Nothing here catches an error: bad keys, bad lengths and bad padding throw EncryptionError.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "objectfiles/text/Bytes.h"

namespace Orvane::Cryptography {

// A cipher or key-derivation failure: wrong key or IV length, bad ciphertext length, bad padding.
class EncryptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Encryption {
  public:
    static constexpr int KeyBitsSize = 128;
    static constexpr int KeyBytesSize = 16;
    static constexpr int MaxIterations = 1024;  // GetIVOrKey cuts longer requests to this
    static_assert(KeyBitsSize == KeyBytesSize * 8);

    // The default IV: 16 bytes derived from the IV seeds, unless a caller set another array.
    static Bytes DefaultIV();
    // Replaces the default IV for every later call here and in the object files.
    static void SetDefaultIV(Bytes iv);
    // The default key: 16 bytes derived from the key seeds, unless a caller set another array.
    static Bytes DefaultKey();
    // Replaces the default key for every later call here and in the object files.
    static void SetDefaultKey(Bytes key);

    // UTF-8 bytes of s, encrypted: 16 * (n / 16 + 1) bytes for n bytes of text; equal texts give
    // equal ciphertexts under the same key and IV.
    static Bytes EncryptString(std::string_view s, const Bytes& key, const Bytes& iv);
    // EncryptString with the default key and IV as they are at the moment of the call.
    static Bytes EncryptString(std::string_view s);
    // The text of ciphertext s as UTF-8; a byte-order mark at the start of the plaintext selects
    // its encoding and is dropped; invalid UTF-8 becomes U+FFFD. Throws on a bad length or padding.
    static std::string DecryptString(const Bytes& s, const Bytes& key, const Bytes& iv);
    // DecryptString with the default key and IV as they are at the moment of the call.
    static std::string DecryptString(const Bytes& s);

    // Raw AES-CBC/PKCS#7 encryption of plain; never empty (at least the padding block).
    static Bytes EncryptBytes(const Bytes& plain, const Bytes& key, const Bytes& iv);
    // Raw decryption; throws EncryptionError on a length that is not a positive multiple of 16
    // or on bad padding (the usual sign of a wrong key).
    static Bytes DecryptBytes(const Bytes& cipher, const Bytes& key, const Bytes& iv);

    // MD5 of the shortest invariant decimal text of start ("4821.1937"); 16 bytes.
    static Bytes GenerateBytes(double start);
    // The first 16 bytes of PBKDF2-HMAC-SHA1(password, salt, min(iterations, 1024)).
    // Throws on a salt shorter than 8 bytes or fewer than one iteration.
    static Bytes GetIVOrKey(const Bytes& password, const Bytes& salt, int iterations);
    // The shortest decimal text that reads back as start, never with an exponent.
    static std::string NumberText(double start);
};

}  // namespace Orvane::Cryptography
