// Who collides with whom: the layer matrix, ignored collider pairs, the broadphase filter,
// and how two materials combine.
#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

float CombineMaterialValue(float a, float b, PhysicsMaterialCombine modeA,
                           PhysicsMaterialCombine modeB) {
    switch (std::max(modeA, modeB)) {
        case PhysicsMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
    }
    // Reached only for a value outside the four enumerators. The two-bit masks in FrictionMode and
    // BounceMode cannot produce one.
    return (a + b) * 0.5f;
}

namespace physics_internal {
namespace {

// Gives both argument orders the same key, so one stored entry serves (a, b) and (b, a). The lower
// index goes first and the generation breaks ties: indices 7 and 3 become {3, 7} either way.
IgnoredPair Ordered(const Collider& a, const Collider& b) {
    const ObjectId x = a.id(), y = b.id();
    const bool swap = x.index > y.index || (x.index == y.index && x.generation > y.generation);
    return swap ? IgnoredPair{y, x} : IgnoredPair{x, y};
}

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    log::Warning(std::string("[physics] ") + what + ": layer " + std::to_string(layer) +
                 " out of range; use 0..31");
    return false;
}

// The second user index packs both modes: bits 0-1 hold friction and bits 4-5 hold bounce. A value
// of 0x21 therefore reads as Minimum friction and Multiply bounce. The code that writes the index
// must keep this layout.
PhysicsMaterialCombine FrictionMode(const btCollisionObject* o) {
    return static_cast<PhysicsMaterialCombine>(o->getUserIndex2() & 0x3);
}
PhysicsMaterialCombine BounceMode(const btCollisionObject* o) {
    return static_cast<PhysicsMaterialCombine>((o->getUserIndex2() >> 4) & 0x3);
}
bool Ours(const btCollisionObject* o) {
    return o->getUserIndex() == kRecordTag;
}

// Bullet calls these for every new contact point. Objects that are not ours (a raw world
// sharing the process) keep Bullet's own products.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Both sides must carry the tag, because the mode bits mean nothing on an object that another
    // world set up.
    if (!Ours(a) || !Ours(b)) return btManifoldResult::calculateCombinedFriction(a, b);
    return CombineMaterialValue(a->getFriction(), b->getFriction(), FrictionMode(a),
                                FrictionMode(b));
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    if (!Ours(a) || !Ours(b)) return btManifoldResult::calculateCombinedRestitution(a, b);
    return CombineMaterialValue(a->getRestitution(), b->getRestitution(), BounceMode(a),
                                BounceMode(b));
}

}  // namespace

// Bullet keeps these hooks in process-wide pointers; ours are stateless and fall back to
// Bullet's defaults for foreign objects, so installing them is harmless to other worlds.
void InstallMaterialCallbacks() {
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

// Puts back Bullet's own functions, not whatever the pointers held before InstallMaterialCallbacks
// ran.
void RemoveMaterialCallbacks() {
    gCalculateCombinedFrictionCallback = &btManifoldResult::calculateCombinedFriction;
    gCalculateCombinedRestitutionCallback = &btManifoldResult::calculateCombinedRestitution;
}

// Bullet asks this when two broadphase boxes start to overlap and then keeps the pair, so a later
// change of the rules goes unnoticed until RefreshPairs rebuilds the pairs.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const BodyRecord* a = RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const BodyRecord* b = RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // An object without a record has no layer to look up, so Bullet's usual group and mask test
    // decides, and both directions must agree.
    if (!a || !b)
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    return world.ShouldCollide(*a, *b);
}

// A kinematic body counts as not dynamic. The kind is tested first because only a Rigid record is
// sure to have a rigidbody to ask.
bool WorldImpl::IsDynamic(const BodyRecord& rec) {
    return rec.kind == BodyKind::Rigid && !rec.rigidbody->isKinematic();
}

bool WorldImpl::ShouldCollide(const BodyRecord& a, const BodyRecord& b) const {
    if (&a == &b) return false;
    // The null test matters: without it two records that have no rigidbody would compare equal and
    // count as one body.
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;  // a body and its own triggers
    if (!IsDynamic(a) && !IsDynamic(b)) {
        // Without a dynamic side only trigger overlaps matter, and only if a body moves.
        if (!a.trigger && !b.trigger) return false;
        // A static trigger against a kinematic body gets past this point, while two static
        // triggers do not.
        if (!a.rigidbody && !b.rigidbody) return false;
    }
    // One row is enough because IgnoreLayerCollision writes both rows and so keeps the matrix
    // symmetric.
    if ((layerMask[a.layer] & LayerBit(b.layer)) == 0) return false;
    return !AllPairsIgnored(a, b);
}

bool WorldImpl::IsIgnored(const Collider& a, const Collider& b) const {
    const IgnoredPair p = Ordered(a, b);
    return std::find(ignoredPairs.begin(), ignoredPairs.end(), p) != ignoredPairs.end();
}

// A broadphase pair stands for whole objects, so it may be dropped only when each live collider of
// one ignores each live collider of the other. Two colliders against one need both pairs listed;
// with just one listed the objects can still touch through the other.
bool WorldImpl::AllPairsIgnored(const BodyRecord& a, const BodyRecord& b) const {
    if (ignoredPairs.empty()) return false;
    bool any = false;
    for (const Collider* ca : a.colliders) {
        if (!ca) continue;
        for (const Collider* cb : b.colliders) {
            if (!cb) continue;
            if (!IsIgnored(*ca, *cb)) return false;
            any = true;
        }
    }
    // Stays false when either side has no live collider, so an empty record does not count as
    // ignored.
    return any;
}

void WorldImpl::SetIgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    // Besides saving the refresh, this keeps each pair in the list at most once.
    if (IsIgnored(a, b) == ignore) return;
    const IgnoredPair p = Ordered(a, b);
    if (ignore)
        ignoredPairs.push_back(p);
    else
        std::erase(ignoredPairs, p);
    Flush();
    // Colliders of one rigid body share its Bullet object: refresh each object once.
    if (a.record_) RefreshPairs(*a.record_);
    if (b.record_ && b.record_ != a.record_) RefreshPairs(*b.record_);
}

// Refreshing recreates the object's broadphase proxy, which drops its kept pairs and puts each
// overlap to the filter again. An object without a proxy has no pairs to renew.
void WorldImpl::RefreshPairs(BodyRecord& rec) {
    if (!rec.object->getBroadphaseHandle()) return;
    // The new pairs are found at once, but sleeping pairs would not be narrow-phased
    // again: wake what rests on a static and the body itself.
    if (rec.kind == BodyKind::Static)
        WakeTouching(*rec.colliders[0]);
    else if (IsDynamic(rec))
        rec.object->activate(true);
    world.refreshBroadphaseProxy(rec.object.get());
}

}  // namespace physics_internal

// PhysicsWorld filtering API ------------------------------------------------------------

using physics_internal::BodyKind;
using physics_internal::BodyRecord;

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // This must come before the getter below, which answers false for a bad layer: with ignore set
    // to true the code would go on to index outside the matrix.
    if (!physics_internal::ValidLayer(layerA, "IgnoreLayerCollision") ||
        !physics_internal::ValidLayer(layerB, "IgnoreLayerCollision"))
        return;
    if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
    auto& m = impl_->layerMask;
    if (ignore) {
        // For layers 3 and 5, row 3 loses bit 5 and row 5 loses bit 3. Both writes are needed, as
        // ShouldCollide reads only the row of its first record.
        m[layerA] &= ~LayerBit(layerB);
        m[layerB] &= ~LayerBit(layerA);
    } else {
        m[layerA] |= LayerBit(layerB);
        m[layerB] |= LayerBit(layerA);
    }
    impl_->Flush();
    // Pairs already kept by the broadphase were filtered under the old matrix, so the records on
    // either layer are refreshed.
    for (size_t i = 0; i < impl_->records.size(); ++i) {
        BodyRecord& rec = *impl_->records[i];
        if (rec.layer == layerA || rec.layer == layerB) impl_->RefreshPairs(rec);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (impl_->layerMask[layerA] & LayerBit(layerB)) == 0;
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? impl_->layerMask[layer] : 0u;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) {
        log::Warning("[physics] IgnoreCollision: '" + a.gameObject().name() +
                     "' given twice; a collider never collides with itself");
        return;
    }
    impl_->SetIgnoreCollision(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->IsIgnored(a, b);
}

}  // namespace engine
