/*
 * Repeats frame until it returns false, then returns finished's result.
 */
#include "engine/app/MainLoop.h"

int MainLoop::Run(const Frame& frame, const Finished& finished) {
    while (frame()) {
    }
    return finished();
}
