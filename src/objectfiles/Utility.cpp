/*
 * Adds and removes the cipher and gzip layers around an already serialized record, and moves whole
 * files to and from disk. Encode passes its bytes to Wrap and WriteFile hands the result to
 * WriteBytes; ReadFile goes back through ReadBytes, Decode and Unwrap. Both directions use the
 * size limits of the header, so Wrap refuses what a later read would reject.
 */
#include "objectfiles/Utility.h"

#include "engine/core/RegularFile.h"
#include "objectfiles/AtomicFileWriter.h"
#include "objectfiles/Gzip.h"
#include "objectfiles/ObjectFileError.h"

using namespace ZEngine;

namespace Orvane::Utility {

Bytes Wrap(Bytes serialized, const FileLayers& layers) {
    const bool isCompressed = layers.Compressed;
    // The record limit below measures the ciphertext, because that is what Gzip::Decompress yields
    // on reading: a record of 4194304 bytes pads to 4194320 and is refused.
    if (layers.Cipher)
        serialized =
            Cryptography::Encryption::EncryptBytes(serialized, layers.Cipher->Key, layers.Cipher->IV);
    // Never store what ReadFile would refuse: the old file is worth more than an unreadable one.
    if (isCompressed && serialized.size() > MaxRecordBytes)
        throw ObjectFileError("the record is larger than " + std::to_string(MaxRecordBytes) +
                              " bytes and would not read back");
    if (isCompressed) serialized = Gzip::Compress(serialized);
    if (serialized.size() > MaxFileBytes)
        throw ObjectFileError("the file would be larger than " + std::to_string(MaxFileBytes) +
                              " bytes and would not read back");
    return serialized;
}

Bytes Unwrap(const Bytes& contents, const FileLayers& layers) {
    if (!layers.Compressed && !layers.Cipher) return contents;
    Bytes layer =
        layers.Compressed ? Gzip::Decompress(contents.data(), contents.size(), MaxRecordBytes) : contents;
    if (layers.Cipher)
        layer = Cryptography::Encryption::DecryptBytes(layer, layers.Cipher->Key, layers.Cipher->IV);
    return layer;
}

void WriteBytes(const std::string& fileName, const Bytes& contents) {
    AtomicFileWriter::Replace(fileName, contents);
}

std::optional<Bytes> ReadBytes(const std::string& fileName) {
    std::optional<std::string> contents;
    try {
        contents = RegularFile::Read(fileName, MaxFileBytes);
    } catch (const RegularFile::Error& error) {
        // ReadFile calls this outside its try block, so it adds no file name to this message.
        throw ObjectFileError(error.what());
    }
    if (!contents) return std::nullopt;
    return Bytes(contents->begin(), contents->end());
}

}  // namespace Orvane::Utility
