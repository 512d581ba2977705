#include "engine/physics/internal/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace engine::physics_internal {
namespace {

// Each block starts with a header holding its size class; the payload after it stays
// 16-byte aligned (Bullet aligns further itself).
constexpr size_t kHeader = 16;
constexpr size_t kGranule = 32;
constexpr size_t kClasses = 64;                // payloads up to 2 KiB are recycled
constexpr size_t kUnpooled = kClasses;         // class of larger blocks
constexpr size_t kMaxIdleBytes = 1024 * 1024;  // per class; beyond that, blocks go back

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;  // Bullet runs on the main thread; this only keeps a stray caller safe
    std::array<FreeBlock*, kClasses> idle{};
    std::array<size_t, kClasses> idleCount{};
    std::atomic<uint64_t> heapAllocations{0};
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: Bullet may free blocks during exit
    return *pool;
}

size_t ClassOf(size_t size) {
    const size_t c = (size + kGranule - 1) / kGranule;
    return c < kClasses ? c : kUnpooled;  // class 0 only for size 0
}

void* RawAllocate(size_t total, size_t cls) {
    Pool& pool = ThePool();
    pool.heapAllocations.fetch_add(1, std::memory_order_relaxed);
    auto* raw = static_cast<unsigned char*>(std::malloc(total));
    if (!raw) return nullptr;
    *reinterpret_cast<size_t*>(raw) = cls;
    return raw + kHeader;
}

void* Allocate(size_t size) {
    const size_t cls = ClassOf(size);
    if (cls == kUnpooled) return RawAllocate(kHeader + size, cls);
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (FreeBlock* b = pool.idle[cls]) {
            pool.idle[cls] = b->next;
            --pool.idleCount[cls];
            return b;
        }
    }
    return RawAllocate(kHeader + cls * kGranule, cls);
}

void Free(void* p) {
    if (!p) return;
    unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
    const size_t cls = *reinterpret_cast<size_t*>(raw);
    if (cls < kUnpooled) {
        Pool& pool = ThePool();
        std::lock_guard<std::mutex> guard(pool.lock);
        if (pool.idleCount[cls] * cls * kGranule < kMaxIdleBytes) {
            auto* b = static_cast<FreeBlock*>(p);
            b->next = pool.idle[cls];
            pool.idle[cls] = b;
            ++pool.idleCount[cls];
            return;
        }
    }
    std::free(raw);
}

bool Install() {
    ThePool();
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
}

// Before main: no Bullet block may exist that the pool did not hand out.
const bool kInstalled = Install();

}  // namespace

uint64_t BulletHeapAllocations() {
    return kInstalled ? ThePool().heapAllocations.load(std::memory_order_relaxed) : 0;
}

}  // namespace engine::physics_internal
