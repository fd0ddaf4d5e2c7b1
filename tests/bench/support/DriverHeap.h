#pragma once

#include <cstdint>

namespace atrium::bench {

/// The bytes of the heap that the graphics driver has allocated and not freed, as the heap counts them. A software GL
/// keeps there what a GPU holds in its own memory. Only a program built with DriverHeap.cpp tells them apart.
int64_t DriverHeapBytes();

}  // namespace atrium::bench
