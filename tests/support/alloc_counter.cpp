/*
 * Replaces the global operator new and delete with versions built on malloc and free, and notes
 * each request in thread-local totals while a CountAllocations scope is open. The scope objects
 * hold no numbers themselves: nested scopes on a thread share one depth and one pair of totals,
 * which stay readable after the last scope closes.
 */
#include "tests/support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so the audio or a worker thread never shows up in the main thread's count.
thread_local int t_depth = 0;
thread_local size_t t_count = 0;
thread_local size_t t_bytes = 0;

void Note(size_t size) {
    if (t_depth == 0) return;
    ++t_count;
    t_bytes += size;
}

void* Allocate(size_t size) {
    Note(size);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t align) {
    Note(size);
    const size_t a = static_cast<size_t>(align);
    // aligned_alloc expects a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 *
    // 64 = 128. The totals keep the requested 100.
    const size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace testsupport {

CountAllocations::CountAllocations() {
    // Only the outermost scope resets the totals, so an inner scope also reports what was
    // allocated before it opened.
    if (t_depth++ == 0) t_count = t_bytes = 0;
}
CountAllocations::~CountAllocations() {
    --t_depth;
}
size_t CountAllocations::count() const {
    return t_count;
}
size_t CountAllocations::bytes() const {
    return t_bytes;
}

}  // namespace testsupport

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new(size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
