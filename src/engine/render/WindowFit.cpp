#include "engine/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace ZEngine {

WindowFit::Size WindowFit::Within(Size wanted, Size room) {
    wanted.width = std::max(1, wanted.width);
    wanted.height = std::max(1, wanted.height);
    if (room.width <= 0 || room.height <= 0) return wanted;
    if (wanted.width <= room.width && wanted.height <= room.height) return wanted;
    const double scale = std::min(static_cast<double>(room.width) / wanted.width,
                                  static_cast<double>(room.height) / wanted.height);
    // Rounded down, and never past the room on the side that decided the scale.
    return {std::clamp(static_cast<int>(std::floor(wanted.width * scale)), 1, room.width),
            std::clamp(static_cast<int>(std::floor(wanted.height * scale)), 1, room.height)};
}

}  // namespace ZEngine
