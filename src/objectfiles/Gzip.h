// gzip streams (RFC 1952) through zlib: the compressed layer of the object files.
// Compress writes one member with a zero time stamp; Decompress reads any valid stream: any
// header fields, any deflate blocks, several members one after another. Damage of any kind
// (not gzip, truncated, bad check values, trailing bytes) throws ObjectFileError.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objectfiles/text/Bytes.h"

namespace Orvane {

class Gzip {
  public:
    // One gzip member holding data.
    static Bytes Compress(const Bytes& data);
    // The uncompressed content of the gzip stream in data[0, size); throws rather than produce
    // more than maxBytes (a small file can expand to gigabytes).
    static Bytes Decompress(const std::uint8_t* data, std::size_t size, std::size_t maxBytes);
};

}  // namespace Orvane
