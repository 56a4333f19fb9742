// The object files: one record stored in one file and read back.
//
// A file is built in layers: a serializer (XML, or binary CBOR) makes the record's bytes, an
// optional AES layer encrypts them (CBC, PKCS#7, see Encryption), and an optional gzip layer
// compresses the result, so encryption is the inner layer and compression the outer. Reading
// peels the same layers in reverse, so a file reads back only with the switches and key it was
// written with. Writes replace the file atomically with mode 0600: a failed save keeps the old
// file. Nothing is swallowed here: a read fails with an ObjectFileError that names the file and
// the fault (cipher faults included) and yields no record at all, never a half-filled one; a
// write fails with ObjectFileError, or EncryptionError for a bad key or IV. Records describe
// their members once, in RecordFields.h. The layers of a file are a FileLayers; the
// conveniences below name the usual ones.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "objectfiles/BinaryRecordReader.h"
#include "objectfiles/BinaryRecordWriter.h"
#include "objectfiles/FileLayers.h"
#include "objectfiles/ObjectFileError.h"
#include "objectfiles/RecordFields.h"
#include "objectfiles/XmlRecordReader.h"
#include "objectfiles/XmlRecordWriter.h"
#include "objectfiles/cryptography/Encryption.h"
#include "objectfiles/text/Bytes.h"

namespace Orvane::Utility {

inline constexpr std::size_t MaxFileBytes = std::size_t{4} << 20;    // larger files are refused unread
inline constexpr std::size_t MaxRecordBytes = std::size_t{4} << 20;  // limit of a decompressed record

// --- The layers under the operations ---
// The serialized record with the cipher, then gzip, applied as layers say; fails with
// ObjectFileError for a result that would not read back (too large).
Bytes Wrap(Bytes serialized, const FileLayers& layers);
// The serialized record from a file's contents, peeling gzip, then the cipher.
Bytes Unwrap(const Bytes& contents, const FileLayers& layers);
// Replaces fileName atomically with contents (mode 0600).
void WriteBytes(const std::string& fileName, const Bytes& contents);
// The whole file; empty when nothing exists at fileName.
std::optional<Bytes> ReadBytes(const std::string& fileName);

// The bytes WriteFile would store for rootObject.
template <Record T>
Bytes Encode(const T& rootObject, const FileLayers& layers) {
    Bytes serialized;
    if (layers.Format == RecordFormat::Binary) {
        serialized = BinaryRecordWriter::Write(rootObject);
    } else {
        const std::string document = XmlRecordWriter::Write(rootObject);
        serialized.assign(document.begin(), document.end());
    }
    return Wrap(std::move(serialized), layers);
}

// The record in contents, as ReadFile reads a file holding them.
template <Record T>
T Decode(const Bytes& contents, const FileLayers& layers) {
    const Bytes serialized = Unwrap(contents, layers);
    if (layers.Format == RecordFormat::Binary)
        return BinaryRecordReader::Read<T>(serialized.data(), serialized.size());
    return XmlRecordReader::Read<T>(serialized.data(), serialized.size());
}

// Stores rootObject in fileName with the given layers. The old file survives any failure.
template <Record T>
void WriteFile(const T& rootObject, const std::string& fileName, const FileLayers& layers) {
    WriteBytes(fileName, Encode(rootObject, layers));
}

// The record in fileName read with the given layers; empty when no file exists there.
template <Record T>
std::optional<T> ReadFile(const std::string& fileName, const FileLayers& layers) {
    const std::optional<Bytes> contents = ReadBytes(fileName);
    if (!contents) return std::nullopt;
    try {
        return Decode<T>(*contents, layers);
    } catch (const std::exception& error) {
        throw ObjectFileError("'" + fileName + "': " + error.what());
    }
}

// --- Convenience operations ---
// The AES layer with the default key and IV as they are now.
inline FileCipher DefaultCipher() {
    return {Cryptography::Encryption::DefaultKey(), Cryptography::Encryption::DefaultIV()};
}
inline RecordFormat FormatOf(bool useBinary) { return useBinary ? RecordFormat::Binary : RecordFormat::Xml; }

// Binary, not compressed, not encrypted.
template <Record T>
void WriteBinaryFile(const T& rootObject, const std::string& fileName) {
    WriteFile(rootObject, fileName, {.Format = RecordFormat::Binary});
}
template <Record T>
std::optional<T> ReadBinaryFile(const std::string& fileName) {
    return ReadFile<T>(fileName, {.Format = RecordFormat::Binary});
}

// Binary and compressed, not encrypted.
template <Record T>
void WriteCompressedBinaryFile(const T& rootObject, const std::string& fileName) {
    WriteFile(rootObject, fileName, {.Format = RecordFormat::Binary, .Compressed = true});
}
template <Record T>
std::optional<T> ReadCompressedBinaryFile(const std::string& fileName) {
    return ReadFile<T>(fileName, {.Format = RecordFormat::Binary, .Compressed = true});
}

// Compressed, not encrypted: the mode of the score table (with useBinary false).
template <Record T>
void WriteCompressedFile(const T& rootObject, const std::string& fileName, bool useBinary) {
    WriteFile(rootObject, fileName, {.Format = FormatOf(useBinary), .Compressed = true});
}
template <Record T>
std::optional<T> ReadCompressedFile(const std::string& fileName, bool useBinary) {
    return ReadFile<T>(fileName, {.Format = FormatOf(useBinary), .Compressed = true});
}

// Encrypted with the default key and IV as they are now, then compressed.
template <Record T>
void WriteCompressedEncryptedFile(const T& rootObject, const std::string& fileName, bool useBinary) {
    WriteFile(rootObject, fileName,
              {.Format = FormatOf(useBinary), .Compressed = true, .Cipher = DefaultCipher()});
}
template <Record T>
std::optional<T> ReadCompressedEncryptedFile(const std::string& fileName, bool useBinary) {
    return ReadFile<T>(fileName,
                       {.Format = FormatOf(useBinary), .Compressed = true, .Cipher = DefaultCipher()});
}

// Encrypted with the default key and IV as they are now, compressed when asked.
template <Record T>
void WriteEncryptedFile(const T& rootObject, const std::string& fileName, bool useBinary, bool isCompressed) {
    WriteFile(rootObject, fileName,
              {.Format = FormatOf(useBinary), .Compressed = isCompressed, .Cipher = DefaultCipher()});
}
template <Record T>
std::optional<T> ReadEncryptedFile(const std::string& fileName, bool useBinary, bool isCompressed) {
    return ReadFile<T>(
        fileName, {.Format = FormatOf(useBinary), .Compressed = isCompressed, .Cipher = DefaultCipher()});
}

// Exchanges the values of item1 and item2.
template <class T>
void Swap(T& item1, T& item2) {
    using std::swap;
    swap(item1, item2);
}

}  // namespace Orvane::Utility
