// What every object-file fuzz target does with one input: read it as each stored record in one
// mode. A read may fail with an error, but must never crash, and a record it does return must
// write and read back unchanged (the reader accepts nothing the writer cannot carry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "objectfiles/Utility.h"
#include "persistence/Scores.h"
#include "twitter/AccessTokenResponse.h"

namespace FuzzRecords {

struct Mode {
    bool binary;
    bool compressed;
    bool encrypted;
    Orvane::FileLayers Layers(const Orvane::Bytes& key, const Orvane::Bytes& iv) const {
        return {binary ? Orvane::RecordFormat::Binary : Orvane::RecordFormat::Xml, compressed,
                encrypted ? std::optional<Orvane::FileCipher>({key, iv}) : std::nullopt};
    }
};

inline bool Same(const Scores& a, const Scores& b) { return a == b; }

inline bool Same(const Orvane::Twitter::AccessTokenResponse& a,
                 const Orvane::Twitter::AccessTokenResponse& b) {
    return a.Token == b.Token && a.TokenSecret == b.TokenSecret && a.UserId == b.UserId &&
           a.ScreenName == b.ScreenName;
}

template <class T>
void ReadAs(const Orvane::Bytes& contents, Mode mode, const Orvane::Bytes& key, const Orvane::Bytes& iv) {
    T record;
    try {
        record = Orvane::Utility::Decode<T>(contents, mode.Layers(key, iv));
    } catch (const std::exception&) {
        return;  // refused with an error: what a bad file should get
    }
    // Accepted: writing it must work and give back the same record.
    const Orvane::Bytes written = Orvane::Utility::Encode(record, mode.Layers(key, iv));
    const T again = Orvane::Utility::Decode<T>(written, mode.Layers(key, iv));
    if (!Same(record, again)) std::abort();
}

// Reads contents as a file of each record the game stores.
inline void ReadFile(const std::uint8_t* data, std::size_t size, Mode mode) {
    static const Orvane::Bytes key = Orvane::Cryptography::Encryption::DefaultKey();
    static const Orvane::Bytes iv = Orvane::Cryptography::Encryption::DefaultIV();
    const Orvane::Bytes contents(data, data + size);
    ReadAs<Scores>(contents, mode, key, iv);
    ReadAs<Orvane::Twitter::AccessTokenResponse>(contents, mode, key, iv);
}

}  // namespace FuzzRecords
