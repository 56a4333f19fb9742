/*
 * Checks gzip compression and decompression in memory. Streams from Gzip::Compress must come back
 * unchanged, and so must streams assembled here by hand with zlib, which use header fields and
 * block splits a simple writer may leave out. Damaged copies must be refused with ObjectFileError,
 * as must content that grows past the caller's limit.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "TestBytes.h"
#include "objectfiles/Gzip.h"
#include "objectfiles/ObjectFileError.h"

using Orvane::Bytes;
using Orvane::Gzip;
using Orvane::ObjectFileError;

namespace {

// 1 MiB, far above the 100000 bytes of the longest text read back under it, so the limit decides
// nothing in those tests.
constexpr std::size_t Limit = 1 << 20;

Bytes Decompress(const Bytes& data, std::size_t limit = Limit) {
    return Gzip::Decompress(data.data(), data.size(), limit);
}

// Gzip stores its checksum and length low byte first whatever the host's order: 0x12345678 becomes
// 78 56 34 12.
void PutLittleEndian(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A gzip member built by hand, the way other writers may: every optional header field, and the
// content split over several deflate blocks.
Bytes ForeignGzip(const std::string& content) {
    // The flag bits announce an extra field, a name, a comment and a header CRC, which must follow
    // in that order. Name and comment each end with a zero byte.
    Bytes out = {0x1F, 0x8B, 0x08, 0x04 | 0x08 | 0x10 | 0x02, 0x78, 0x56, 0x34, 0x12, 0x02, 0x0B};
    out.insert(out.end(), {0x04, 0x00, 'Z', 'D', 0x00, 0x00});  // FEXTRA: one empty subfield
    for (char c : std::string("Scores.dat")) out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
    for (char c : std::string("written elsewhere")) out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
    // Covers each header byte before it, so it must be computed after the comment is added. Only
    // its low 16 bits are stored.
    const uLong headerCrc = crc32(0, out.data(), static_cast<uInt>(out.size()));
    out.push_back(static_cast<std::uint8_t>(headerCrc));
    out.push_back(static_cast<std::uint8_t>(headerCrc >> 8));

    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);  // raw deflate
    // Each deflate call below runs once, without a loop for a full buffer, so the room must
    // suffice for the whole output, even for content of one byte.
    Bytes deflated(content.size() * 2 + 256);
    stream.next_out = deflated.data();
    stream.avail_out = static_cast<uInt>(deflated.size());
    const std::size_t half = content.size() / 2;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(half);
    deflate(&stream, Z_FULL_FLUSH);  // ends a block here
    // deflate has moved next_in past the first half, so only the count is set again.
    stream.avail_in = static_cast<uInt>(content.size() - half);
    deflate(&stream, Z_FINISH);
    deflated.resize(stream.total_out);
    deflateEnd(&stream);
    out.insert(out.end(), deflated.begin(), deflated.end());
    // The trailer describes the content before compression: its CRC, then its length.
    PutLittleEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()),
                                                          static_cast<uInt>(content.size()))));
    PutLittleEndian(out, static_cast<std::uint32_t>(content.size()));
    return out;
}

TEST(Gzip, RoundTripsAndWritesAGzipHeader) {
    for (const std::string& text : {std::string(), std::string("one row"), std::string(100000, 'w')}) {
        const Bytes packed = Gzip::Compress(BytesOf(text));
        // 10 bytes of header and 8 of trailer are the least a gzip member can have, even for empty
        // content.
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ(packed[0], 0x1F);
        EXPECT_EQ(packed[1], 0x8B);
        EXPECT_EQ(TextOf(Decompress(packed)), text);
    }
}

TEST(Gzip, ReadsStreamsFromOtherWriters) {
    const std::string text = "<Scores><TopScores /></Scores> and some more text to split in two";
    EXPECT_EQ(TextOf(Decompress(ForeignGzip(text))), text);

    // Gzip members may follow one another, and their contents are joined. The second one has the
    // optional header fields, so its header must be parsed in full as well.
    Bytes twoMembers = Gzip::Compress(BytesOf("first "));
    const Bytes second = ForeignGzip("second");
    twoMembers.insert(twoMembers.end(), second.begin(), second.end());
    EXPECT_EQ(TextOf(Decompress(twoMembers)), "first second");
}

TEST(Gzip, RejectsDamagedStreams) {
    const Bytes good = Gzip::Compress(BytesOf("the table of the ten best runs"));
    auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes copy = good;
        copy[at] = value;
        return copy;
    };
    Bytes trailing = good;
    trailing.insert(trailing.end(), {'x', 'y'});
    Bytes zlibWrapped(compressBound(4));
    // Holds the capacity on entry to compress and the size really used afterwards.
    uLongf zlibSize = zlibWrapped.size();
    compress(zlibWrapped.data(), &zlibSize, reinterpret_cast<const Bytef*>("abcd"), 4);
    zlibWrapped.resize(zlibSize);
    Bytes badHeaderCrc = ForeignGzip("x");
    // The fixed header, extra field and name take 10 + 6 + 11 = 27 bytes, so offset 40 is the 'h'
    // of "elsewhere". Flipped, it becomes 0x97 and not zero, so the comment keeps its length.
    badHeaderCrc[40] ^= 0xFF;  // inside the header's comment, so its CRC no longer matches

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The last eight bytes are the data CRC and the length, so size - 8 and size - 4 are the low
    // bytes of each.
    std::vector<Case> cases = {
        {"empty", {}},
        {"plain text", BytesOf("<?xml version=\"1.0\"?>")},
        {"zlib, not gzip", zlibWrapped},
        {"bad magic", changed(1, 0x8C)},
        {"bad method", changed(2, 0x07)},
        {"bad data crc", changed(good.size() - 8, static_cast<std::uint8_t>(good[good.size() - 8] ^ 0x01))},
        {"bad length", changed(good.size() - 4, static_cast<std::uint8_t>(good[good.size() - 4] ^ 0x01))},
        {"bad header crc", badHeaderCrc},
        {"trailing bytes", trailing},
    };
    // Tries each proper prefix, so a cut in the header, the data or the trailer is covered.
    for (std::size_t cut = 1; cut < good.size(); ++cut)
        cases.push_back({"truncated", Bytes(good.begin(), good.begin() + cut)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Decompress(c.bytes), ObjectFileError);
    }
}

TEST(Gzip, StopsAtTheSizeLimit) {
    const Bytes bomb = Gzip::Compress(Bytes(8 << 20, 0));
    EXPECT_LT(bomb.size(), 20000u);
    EXPECT_THROW(Decompress(bomb, 1 << 20), ObjectFileError);
    // Content of exactly the limit is still accepted.
    EXPECT_EQ(Decompress(Gzip::Compress(Bytes(1 << 20, 0)), 1 << 20).size(), std::size_t{1} << 20);
}

}  // namespace
