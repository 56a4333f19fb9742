/*
 * Packs a buffer as one gzip stream and unpacks one or more joined streams, with a cap on the
 * output. Compress sizes its buffer for the worst case and finishes in a single call; Decompress
 * loops through a fixed chunk, since the unpacked size is not known beforehand. Both end the zlib
 * stream before they throw a coding error.
 */
#include "objectfiles/Gzip.h"

#include <zlib.h>

#include <limits>
#include <string>

#include "objectfiles/ObjectFileError.h"

namespace Orvane {

namespace {

constexpr int GzipWindowBits = 15 + 16;  // the largest window, with a gzip wrapper and no zlib one

std::string ZlibReason(const z_stream& stream, int code) {
    if (stream.msg != nullptr) return stream.msg;
    return "zlib error " + std::to_string(code);
}

}  // namespace

Bytes Gzip::Compress(const Bytes& data) {
    // zlib counts input in a uInt, so a larger size would be cut by the cast below.
    if (data.size() > std::numeric_limits<uInt>::max()) throw ObjectFileError("too much data to compress");
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw ObjectFileError("cannot start gzip compression");
    // deflateBound is the worst-case size, so one Z_FINISH call can end the stream; any other code
    // is an error.
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = deflate(&stream, Z_FINISH);
    const std::string reason = ZlibReason(stream, code);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (code != Z_STREAM_END) throw ObjectFileError("gzip compression failed: " + reason);
    return out;
}

Bytes Gzip::Decompress(const std::uint8_t* data, std::size_t size, std::size_t maxBytes) {
    if (size == 0) throw ObjectFileError("not a gzip stream: no data");
    if (size > std::numeric_limits<uInt>::max()) throw ObjectFileError("gzip stream too large");
    z_stream stream{};
    if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
        throw ObjectFileError("cannot start gzip decompression");
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);

    Bytes out;
    std::uint8_t chunk[16384];
    std::string failure;
    for (;;) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        const int code = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        // Checked before the copy, so out never passes maxBytes: with a cap of 20000, a first full
        // chunk of 16384 is kept and a second, making 32768, is refused.
        if (out.size() + produced > maxBytes) {
            failure = "gzip content is larger than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (code == Z_STREAM_END) {
            if (stream.avail_in == 0) break;
            // Another member follows; it must be a whole gzip stream too.
            if (inflateReset(&stream) != Z_OK) {
                failure = "cannot read the next gzip member";
                break;
            }
            // The reset keeps the input position, and out is left alone, so the next member's
            // bytes are appended.
            continue;
        }
        if (code == Z_OK) continue;
        // Cut-off input returns Z_OK while it still makes progress; the next call can make none
        // and gives Z_BUF_ERROR with no input left.
        if (code == Z_BUF_ERROR && stream.avail_in == 0) {
            failure = "gzip stream is truncated";
        } else if (code == Z_DATA_ERROR) {
            failure = "not a valid gzip stream: " + ZlibReason(stream, code);
        } else {
            failure = "gzip decompression failed: " + ZlibReason(stream, code);
        }
        break;
    }
    inflateEnd(&stream);
    if (!failure.empty()) throw ObjectFileError(failure);
    return out;
}

}  // namespace Orvane
