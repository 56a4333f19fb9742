// Counts heap allocations for the benchmarks: every benchmark program links AllocationCounter.cpp,
// which replaces the global operator new and delete. Read the count before and after a piece of
// work to see how many allocations it made.
#pragma once

#include <cstddef>

// The number of operator new calls (every form) since the program started.
std::size_t AllocationCount();
