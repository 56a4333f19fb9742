/*
 * Blocks the caller while frames run; an exception from one skips finished.
 */
#include "engine/runtime/MainLoop.h"

namespace ZEngine {

int MainLoop::Run(const Frame& frame, const Finished& finished) {
    while (frame()) {
    }
    return finished();
}

}  // namespace ZEngine
