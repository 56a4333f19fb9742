// MainLoop: who drives the frames. On the desktop the program's own loop calls the frame until
// it says stop. In a browser the page's animation frames call it, one frame each (headless: as
// many simulated frames as fit in a slice of the animation frame, so a simulation is not held
// to the display's rate); there Run does not return to its caller: the page keeps the program
// and `finished` is called when the last frame said stop.
#pragma once

#include <functional>

namespace ZEngine {

class MainLoop {
  public:
    using Frame = std::function<bool()>;    // runs one frame; false ends the loop
    using Finished = std::function<int()>;  // after the last frame; returns the exit status

    // Runs frame until it returns false, then finished; returns finished's status. An exception
    // out of a frame reaches the caller on the desktop; in a browser it ends the loop with status 1.
    static int Run(const Frame& frame, const Finished& finished);
};

}  // namespace ZEngine
