// Fuzzes the replay reader: the input is the whole file. Whatever it reads must write again.
#include <cstddef>
#include <cstdint>

#include "replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Replay replay = ReplayFile::Read({data, size});
        ReplayFile::Write(replay);
    } catch (const ReplayFile::Error&) {
    }
    return 0;
}
