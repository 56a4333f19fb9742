// Fuzzes the binary (CBOR) reader: the input is the whole file.
#include "FuzzRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRecords::ReadFile(data, size, {true, false, false});
    return 0;
}
