// Counts heap allocations (the malloc family) in the benchmark binary, so a
// benchmark can report allocations per step of its steady state.
#pragma once
#include <cstdint>

namespace benchsupport {

uint64_t AllocationCount();

}  // namespace benchsupport
