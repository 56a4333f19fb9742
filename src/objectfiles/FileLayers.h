// FileLayers: how one object file is built, as data apart from the operations that write and
// read it: the serializer of the record, then an optional AES layer, then optional gzip. A file
// reads back only with the layers (and key) it was written with.
#pragma once

#include <optional>

#include "objectfiles/text/Bytes.h"

namespace Orvane {

enum class RecordFormat {
    Xml,     // the record as an XML document
    Binary,  // the record as CBOR
};

// The key and IV of the AES layer (CBC, PKCS#7); they are used as given, never replaced by the
// library's defaults.
struct FileCipher {
    Bytes Key{};
    Bytes IV{};
};

struct FileLayers {
    RecordFormat Format = RecordFormat::Xml;
    bool Compressed = false;             // gzip, the outer layer
    std::optional<FileCipher> Cipher{};  // none: not encrypted
};

}  // namespace Orvane
