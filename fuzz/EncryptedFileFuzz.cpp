// Fuzzes the encrypted XML mode: the input as the file itself (lengths and padding), and the
// input encrypted under the default key (the XML reader behind the cipher).
#include "FuzzRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Orvane::Cryptography::Encryption;
    FuzzRecords::ReadFile(data, size, {false, false, true});
    static const Orvane::Bytes key = Encryption::DefaultKey();
    static const Orvane::Bytes iv = Encryption::DefaultIV();
    const Orvane::Bytes cipher = Encryption::EncryptBytes(Orvane::Bytes(data, data + size), key, iv);
    FuzzRecords::ReadFile(cipher.data(), cipher.size(), {false, false, true});
    return 0;
}
