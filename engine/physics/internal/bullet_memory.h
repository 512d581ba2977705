// Internal: Bullet's heap blocks come from a recycling pool. Bullet allocates and frees
// small blocks all through a battle (broadphase proxies and tree nodes, the compound
// collision algorithms of every new pair and of every overlap query, bodies and shapes
// rebuilt when a collider comes back): freed blocks are kept by size and handed out again,
// so that steady play takes nothing more from the heap. The pool is installed before main
// (blocks Bullet took from malloc before it would be freed into it) and never removed.
#pragma once
#include <cstdint>

namespace engine::physics_internal {

// Blocks Bullet has taken from the process heap so far (those the pool could not recycle).
uint64_t BulletHeapAllocations();

}  // namespace engine::physics_internal
