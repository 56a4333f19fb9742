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
// their members once, in RecordFields.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "orvane/BinaryRecordReader.h"
#include "orvane/BinaryRecordWriter.h"
#include "orvane/Bytes.h"
#include "orvane/ObjectFileError.h"
#include "orvane/RecordFields.h"
#include "orvane/XmlRecordReader.h"
#include "orvane/XmlRecordWriter.h"
#include "orvane/cryptography/Encryption.h"

namespace Orvane {

class Utility {
public:
    static constexpr std::size_t MaxFileBytes = std::size_t{4} << 20;    // larger files are refused unread
    static constexpr std::size_t MaxRecordBytes = std::size_t{4} << 20;  // limit of a decompressed record

    // Stores rootObject in fileName with the given layers; key and iv are used only when
    // isEncrypted and are never replaced by the defaults. The old file survives any failure.
    template <Record T>
    static void WriteFile(const T& rootObject, const std::string& fileName, bool useBinary, bool isCompressed,
                          bool isEncrypted, const Bytes& key, const Bytes& iv) {
        WriteBytes(fileName, Encode(rootObject, useBinary, isCompressed, isEncrypted, key, iv));
    }

    // The record in fileName read with the given layers; empty when no file exists there.
    template <Record T>
    static std::optional<T> ReadFile(const std::string& fileName, bool useBinary, bool isCompressed,
                                     bool isEncrypted, const Bytes& key, const Bytes& iv) {
        const std::optional<Bytes> contents = ReadBytes(fileName);
        if (!contents) return std::nullopt;
        try {
            return Decode<T>(*contents, useBinary, isCompressed, isEncrypted, key, iv);
        } catch (const std::exception& error) {
            throw ObjectFileError("'" + fileName + "': " + error.what());
        }
    }

    // Binary, not compressed, not encrypted.
    template <Record T>
    static void WriteBinaryFile(const T& rootObject, const std::string& fileName) {
        WriteFile(rootObject, fileName, true, false, false, {}, {});
    }
    template <Record T>
    static std::optional<T> ReadBinaryFile(const std::string& fileName) {
        return ReadFile<T>(fileName, true, false, false, {}, {});
    }

    // Binary and compressed, not encrypted.
    template <Record T>
    static void WriteCompressedBinaryFile(const T& rootObject, const std::string& fileName) {
        WriteFile(rootObject, fileName, true, true, false, {}, {});
    }
    template <Record T>
    static std::optional<T> ReadCompressedBinaryFile(const std::string& fileName) {
        return ReadFile<T>(fileName, true, true, false, {}, {});
    }

    // Compressed, not encrypted: the mode of the score table (with useBinary false).
    template <Record T>
    static void WriteCompressedFile(const T& rootObject, const std::string& fileName, bool useBinary) {
        WriteFile(rootObject, fileName, useBinary, true, false, {}, {});
    }
    template <Record T>
    static std::optional<T> ReadCompressedFile(const std::string& fileName, bool useBinary) {
        return ReadFile<T>(fileName, useBinary, true, false, {}, {});
    }

    // Encrypted with the default key and IV as they are now, then compressed.
    template <Record T>
    static void WriteCompressedEncryptedFile(const T& rootObject, const std::string& fileName,
                                             bool useBinary) {
        WriteFile(rootObject, fileName, useBinary, true, true, Cryptography::Encryption::DefaultKey(),
                  Cryptography::Encryption::DefaultIV());
    }
    template <Record T>
    static std::optional<T> ReadCompressedEncryptedFile(const std::string& fileName, bool useBinary) {
        return ReadFile<T>(fileName, useBinary, true, true, Cryptography::Encryption::DefaultKey(),
                           Cryptography::Encryption::DefaultIV());
    }

    // Encrypted with the default key and IV as they are now, compressed when asked.
    template <Record T>
    static void WriteEncryptedFile(const T& rootObject, const std::string& fileName, bool useBinary,
                                   bool isCompressed) {
        WriteFile(rootObject, fileName, useBinary, isCompressed, true, Cryptography::Encryption::DefaultKey(),
                  Cryptography::Encryption::DefaultIV());
    }
    template <Record T>
    static std::optional<T> ReadEncryptedFile(const std::string& fileName, bool useBinary,
                                              bool isCompressed) {
        return ReadFile<T>(fileName, useBinary, isCompressed, true, Cryptography::Encryption::DefaultKey(),
                           Cryptography::Encryption::DefaultIV());
    }

    // The bytes WriteFile would store for rootObject.
    template <Record T>
    static Bytes Encode(const T& rootObject, bool useBinary, bool isCompressed, bool isEncrypted,
                        const Bytes& key, const Bytes& iv) {
        Bytes serialized;
        if (useBinary) {
            serialized = BinaryRecordWriter::Write(rootObject);
        } else {
            const std::string document = XmlRecordWriter::Write(rootObject);
            serialized.assign(document.begin(), document.end());
        }
        return Wrap(std::move(serialized), isCompressed, isEncrypted, key, iv);
    }

    // The record in contents, as ReadFile reads a file holding them.
    template <Record T>
    static T Decode(const Bytes& contents, bool useBinary, bool isCompressed, bool isEncrypted,
                    const Bytes& key, const Bytes& iv) {
        const Bytes serialized = Unwrap(contents, isCompressed, isEncrypted, key, iv);
        if (useBinary) return BinaryRecordReader::Read<T>(serialized.data(), serialized.size());
        return XmlRecordReader::Read<T>(serialized.data(), serialized.size());
    }

    // Exchanges the values of item1 and item2.
    template <class T>
    static void Swap(T& item1, T& item2) {
        using std::swap;
        swap(item1, item2);
    }

private:
    static Bytes Wrap(Bytes serialized, bool isCompressed, bool isEncrypted, const Bytes& key,
                      const Bytes& iv);
    static Bytes Unwrap(const Bytes& contents, bool isCompressed, bool isEncrypted, const Bytes& key,
                        const Bytes& iv);
    static void WriteBytes(const std::string& fileName, const Bytes& contents);
    // The whole file; empty when nothing exists at fileName.
    static std::optional<Bytes> ReadBytes(const std::string& fileName);
};

}  // namespace Orvane
