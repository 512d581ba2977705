// Counts heap allocations (the malloc family) in the benchmark binary, so a
// benchmark can report allocations per step of its steady state.
#pragma once
#include <cstdint>

namespace benchsupport {

uint64_t AllocationCount();

// With DASHFALL_ALLOC_TRACE set in the environment, the call stacks of the allocations
// made between StartAllocationTrace and StopAllocationTrace are gathered and printed to
// stderr by StopAllocationTrace, most frequent first (as binary+offset, for addr2line).
void StartAllocationTrace();
void StopAllocationTrace();

}  // namespace benchsupport
