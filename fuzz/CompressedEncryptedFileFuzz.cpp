// Fuzzes the mode of Twitter.dat, gzip around AES around XML: the input as the file itself, and
// the input encrypted and gzipped as the game would write it.
#include "FuzzRecords.h"
#include "objectfiles/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Orvane::Cryptography::Encryption;
    FuzzRecords::ReadFile(data, size, {false, true, true});
    static const Orvane::Bytes key = Encryption::DefaultKey();
    static const Orvane::Bytes iv = Encryption::DefaultIV();
    const Orvane::Bytes file =
        Orvane::Gzip::Compress(Encryption::EncryptBytes(Orvane::Bytes(data, data + size), key, iv));
    FuzzRecords::ReadFile(file.data(), file.size(), {false, true, true});
    return 0;
}
