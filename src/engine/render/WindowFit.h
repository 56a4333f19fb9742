// WindowFit: the size a window gets on the part of the desktop it may use. A window that is
// larger than that space, either way, shrinks to fit it keeping its shape, so that all of the
// picture is in sight; one that fits keeps its size. Sizes are whole pixels, at least 1.
#pragma once

namespace ZEngine {

class WindowFit {
  public:
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // wanted shrunk into room (each side at least 1); wanted itself when it fits or when the
    // room is unknown (a side of 0 or less).
    static Size Within(Size wanted, Size room);
    // Where a window of `outer` size (its frame included) goes so that it is centred in the
    // room that starts at roomStart and is roomLength long, on one axis.
    static int Centred(int roomStart, int roomLength, int outer) {
        return roomStart + (roomLength - outer) / 2;
    }
};

}  // namespace ZEngine
