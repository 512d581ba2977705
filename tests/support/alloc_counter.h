// Counts heap allocations made by operator new on the calling thread while a
// CountAllocations scope is open (tests/support/alloc_counter.cpp replaces the global
// operator new of the test binary; other threads and closed scopes are not counted).
#pragma once
#include <cstddef>

namespace testsupport {

class CountAllocations {
  public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    size_t count() const;
    size_t bytes() const;
};

}  // namespace testsupport
