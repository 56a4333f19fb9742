/*
 * Puts the encryption and gzip layers around serialized bytes, takes them off again, and moves
 * whole files to and from disk. Wrap tests the sizes against the same limits that Unwrap and
 * ReadBytes apply.
 */
#include "orvane/Utility.h"

#include "engine/core/RegularFile.h"
#include "orvane/AtomicFileWriter.h"
#include "orvane/Gzip.h"
#include "orvane/ObjectFileError.h"

namespace Orvane {

Bytes Utility::Wrap(Bytes serialized, bool isCompressed, bool isEncrypted, const Bytes& key,
                    const Bytes& iv) {
    // Encrypted before the size test because padding adds 1 to 16 bytes, and the reader's limit
    // applies to the decompressed ciphertext.
    if (isEncrypted) serialized = Cryptography::Encryption::EncryptBytes(serialized, key, iv);
    // Never store what ReadFile would refuse: the old file is worth more than an unreadable one.
    if (isCompressed && serialized.size() > MaxRecordBytes)
        throw ObjectFileError("the record is larger than " + std::to_string(MaxRecordBytes) +
                              " bytes and would not read back");
    if (isCompressed) serialized = Gzip::Compress(serialized);
    // Tested again after compression, since gzip can make data that does not compress slightly
    // larger.
    if (serialized.size() > MaxFileBytes)
        throw ObjectFileError("the file would be larger than " + std::to_string(MaxFileBytes) +
                              " bytes and would not read back");
    return serialized;
}

Bytes Utility::Unwrap(const Bytes& contents, bool isCompressed, bool isEncrypted, const Bytes& key,
                      const Bytes& iv) {
    if (!isCompressed && !isEncrypted) return contents;
    Bytes layer =
        isCompressed ? Gzip::Decompress(contents.data(), contents.size(), MaxRecordBytes) : contents;
    if (isEncrypted) layer = Cryptography::Encryption::DecryptBytes(layer, key, iv);
    return layer;
}

void Utility::WriteBytes(const std::string& fileName, const Bytes& contents) {
    AtomicFileWriter::Replace(fileName, contents);
}

std::optional<Bytes> Utility::ReadBytes(const std::string& fileName) {
    std::optional<std::string> contents;
    try {
        contents = RegularFile::Read(fileName, MaxFileBytes);
    } catch (const RegularFile::Error& error) {
        // Rethrown so that callers have a single error type to catch for file faults.
        throw ObjectFileError(error.what());
    }
    // A missing file is not an error, and stays distinct from an empty one, which gives an empty
    // array.
    if (!contents) return std::nullopt;
    return Bytes(contents->begin(), contents->end());
}

}  // namespace Orvane
