// The byte arrays of the object files and the cipher: keys, IVs, ciphertext, file contents.
#pragma once

#include <cstdint>
#include <vector>

namespace Orvane {

using Bytes = std::vector<std::uint8_t>;

}  // namespace Orvane
