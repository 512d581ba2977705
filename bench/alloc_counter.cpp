// Every heap allocation of the process goes through malloc (operator new, Bullet's aligned
// allocator, SQLite), so counting there sees them all. glibc lets a program interpose the
// malloc family and reach the real one through its __libc_ names.
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {
std::atomic<uint64_t> g_allocations{0};
}

namespace benchsupport {
uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace benchsupport

extern "C" {
void* malloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}
