// Fuzzes the compressed XML mode of Scores.dat: the input as the file itself (the gzip reader),
// and the input gzipped (the XML reader behind it).
#include "FuzzRecords.h"
#include "objectfiles/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRecords::ReadFile(data, size, {false, true, false});
    const Orvane::Bytes packed = Orvane::Gzip::Compress(Orvane::Bytes(data, data + size));
    FuzzRecords::ReadFile(packed.data(), packed.size(), {false, true, false});
    return 0;
}
