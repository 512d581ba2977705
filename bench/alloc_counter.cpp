// Every heap allocation of the process goes through malloc (operator new, Bullet's aligned
// allocator, SQLite), so counting there sees them all. glibc lets a program interpose the
// malloc family and reach the real one through its __libc_ names.
#include "bench/alloc_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {
std::atomic<uint64_t> g_allocations{0};

// The trace: a fixed table of distinct stacks, so that recording allocates nothing.
constexpr int kDepth = 14;
constexpr int kStacks = 4096;
struct Stack {
    void* frames[kDepth];
    int depth;
    uint64_t count;
};
Stack g_stacks[kStacks];
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

void Note() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    void* frames[kDepth + 2];
    const int n = backtrace(frames, kDepth + 2) - 2;  // without Note and malloc
    if (n > 0) {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < n; ++i)
            h = (h ^ reinterpret_cast<uintptr_t>(frames[i + 2])) * 1099511628211ull;
        for (int probe = 0; probe < kStacks; ++probe) {
            Stack& s = g_stacks[(h + static_cast<uint64_t>(probe)) % kStacks];
            if (s.count == 0) {
                std::memcpy(s.frames, frames + 2, sizeof(void*) * static_cast<size_t>(n));
                s.depth = n;
                s.count = 1;
                break;
            }
            if (s.depth == n && std::memcmp(s.frames, frames + 2, sizeof(void*) * n) == 0) {
                ++s.count;
                break;
            }
        }
    }
    t_inTrace = false;
}
}  // namespace

namespace benchsupport {
uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void StartAllocationTrace() {
    if (!std::getenv("DASHFALL_ALLOC_TRACE")) return;
    void* prime[2];
    backtrace(prime, 2);  // loads the unwinder before tracing starts
    std::memset(g_stacks, 0, sizeof(g_stacks));
    g_tracing = true;
}

void StopAllocationTrace() {
    if (!g_tracing) return;
    g_tracing = false;
    for (int printed = 0; printed < kStacks; ++printed) {
        Stack* best = nullptr;
        for (Stack& s : g_stacks)
            if (s.count > 0 && (!best || s.count > best->count)) best = &s;
        if (!best) break;
        std::fprintf(stderr, "=== %llu allocations\n",
                     static_cast<unsigned long long>(best->count));
        for (int i = 0; i < best->depth; ++i) {
            Dl_info info{};
            if (dladdr(best->frames[i], &info) && info.dli_fname)
                std::fprintf(
                    stderr, "  %s+0x%lx\n", info.dli_fname,
                    static_cast<unsigned long>(reinterpret_cast<uintptr_t>(best->frames[i]) -
                                               reinterpret_cast<uintptr_t>(info.dli_fbase) - 1));
        }
        best->count = 0;
    }
}
}  // namespace benchsupport

extern "C" {
void* malloc(size_t size) {
    Note();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Note();
    return __libc_realloc(p, size);
}
}
