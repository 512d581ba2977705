// Ray casts, sphere casts and sphere overlaps against the world.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_internal {
namespace {

// A usable cast: finite origin, non-zero finite direction, distance >= 0 (NaN is not).
bool ValidCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    // The squared length must exceed 1e-12, so a direction shorter than about 1e-6 is refused
    // before anyone normalizes it. An infinite maxDistance passes; the callers clamp it to
    // kMaxQueryDistance.
    return AllFinite(origin) && AllFinite(direction) && glm::dot(direction, direction) > 1e-12f &&
           maxDistance >= 0.f;
}

// The fraction is a share of the whole cast, so a caller multiplies it by the cast length to get a
// distance.
struct Found {
    Collider* collider;
    float fraction;
    btVector3 normal;
    btVector3 point;  // sweeps only
};

const BodyRecord* RecordOfProxy(const btBroadphaseProxy* proxy) {
    return RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// A coarse test on the whole object, made before Bullet does any shape work. It cannot replace
// AcceptsHit, which checks the one collider that was really hit. A null record is refused, which
// leaves out foreign objects.
bool MayHit(const BodyRecord* rec, uint32_t mask, bool triggers) {
    return rec && (rec->layerBits & mask) != 0 && (triggers || !rec->trigger);
}

// Works in two ways: with a hits vector it collects each accepted hit, without one it keeps only
// the nearest in best. The two differ in whether m_closestHitFraction shrinks, since Bullet uses
// that value to cut off what lies farther away.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const WorldImpl& w, uint32_t m, bool t, std::vector<Found>* all,
                const btCollisionObject* s = nullptr)
        : world(w), mask(m), triggers(t), hits(all), skip(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != skip && MayHit(RecordOfProxy(proxy), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const BodyRecord* rec = RecordOf(r.m_collisionObject);
        // For a compound shape Bullet reports the child index in m_triangleIndex. Without shape
        // info the index is -1, which ColliderAt takes for an object with a single shape.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = rec ? rec->ColliderAt(child) : nullptr;
        // Leaving the fraction unchanged keeps a refused collider from shortening the ray, so
        // whatever stands behind it can still be hit.
        if (!world.AcceptsHit(c, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // A zero normal stays zero, as normalizing it would divide by zero.
        if (n.length2() > 0.f) n.normalize();
        if (hits) {  // keep the full length so that every collider along the ray is seen
            hits->push_back({c, r.m_hitFraction, n, btVector3()});
            return m_closestHitFraction;
        }
        // After a hit at 0.4 Bullet ignores anything beyond 0.4, so each later result is nearer
        // and may simply replace best.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = {c, r.m_hitFraction, n, btVector3()};
        return r.m_hitFraction;
    }
    const WorldImpl& world;
    uint32_t mask;
    bool triggers;
    std::vector<Found>* hits;
    const btCollisionObject* skip;  // not tested at all
    // A null collider here after the test means that nothing was hit.
    Found best{nullptr, 1.f, btVector3(), btVector3()};
};

// Every hit of the sweep (each object part at its nearest), unpruned: what the sphere
// starts in is sorted out afterwards, for the hit objects only.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const WorldImpl& w, uint32_t m, bool t, std::vector<SweepHit>& out)
        : world(w), mask(m), triggers(t), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHit(RecordOfProxy(proxy), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const BodyRecord* rec = RecordOf(r.m_hitCollisionObject);
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = rec ? rec->ColliderAt(child) : nullptr;
        if (!world.AcceptsHit(c, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        if (n.length2() > 0.f) n.normalize();
        // Bullet's "local" point is the world one.
        hits.push_back({c, r.m_hitCollisionObject, r.m_hitFraction, n, r.m_hitPointLocal});
        // The fraction is never shortened, because the nearest hit may turn out to be a collider
        // the sphere starts in, and then a farther one is the answer.
        return m_closestHitFraction;
    }
    const WorldImpl& world;
    uint32_t mask;
    bool triggers;
    std::vector<SweepHit>& hits;
};

// Collects the colliders that touch the probe. One collider can be reported once per contact
// point, so out may hold duplicates that the user of the list has to allow for.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const WorldImpl& w, uint32_t m, bool t, const btCollisionObject& p,
                    std::vector<Collider*>& o)
        : world(w), mask(m), triggers(t), probe(p), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHit(RecordOfProxy(proxy), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet may hand over the two objects in either order, so the probe is recognised by
        // address and the child index is taken from the other side.
        const bool zeroIsProbe = w0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* hit = zeroIsProbe ? w1 : w0;
        const BodyRecord* rec = RecordOf(hit->getCollisionObject());
        Collider* c = rec ? rec->ColliderAt(zeroIsProbe ? i1 : i0) : nullptr;
        if (world.AcceptsHit(c, mask, triggers)) out.push_back(c);
        return 0.f;
    }
    const WorldImpl& world;
    uint32_t mask;
    bool triggers;
    const btCollisionObject& probe;
    std::vector<Collider*>& out;
};

// The collider must not be null, since its rigidbody is read here. Callers pass only colliders
// that got through AcceptsHit.
RaycastHit MakeHit(Collider* c, const glm::vec3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = ToGlm(normal);
    h.distance = distance;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    return h;
}

// Ordering by id makes the result independent of the order in which Bullet visits objects. It also
// puts duplicates side by side, which std::unique needs to remove them.
void SortById(std::vector<Collider*>& v) {
    std::sort(v.begin(), v.end(),
              [](const Collider* a, const Collider* b) { return a->id().index < b->id().index; });
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

// Gives the object a ray should pass through. The answer is null for a null body, one of another
// world, one without a record or one whose record is a trigger, and the ray then skips nothing.
const btCollisionObject* WorldImpl::SolidObjectOf(const Rigidbody* body) const {
    const BodyRecord* rec = body && body->physics_ == this ? body->record_ : nullptr;
    return rec && rec->kind == BodyKind::Rigid && !rec->trigger ? rec->object.get() : nullptr;
}

// Has to run before the Bullet world is read. With autoSyncTransforms off the sync is left out and
// the query works on the poses Bullet already has.
void WorldImpl::PrepareQuery() {
    Flush();
    if (autoSyncTransforms) SyncBeforeStep(false);
}

// The final word on one collider: it must belong to this world and its GameObject's current layer
// must be in the mask. With kDefaultRaycastLayers a collider on layer 2 is refused because bit 2
// is clear. Null is allowed and refused.
bool WorldImpl::AcceptsHit(const Collider* c, uint32_t mask, bool triggers) const {
    return c && c->physics_ == this && (LayerBit(c->gameObject().layer()) & mask) != 0 &&
           (triggers || !c->isTrigger());
}

// Sweeps first, sorts the hits, then drops the colliders the sphere starts in. The result is
// nearest first with each collider at most once. The direction must have unit length, or fraction
// times length would not be the distance. The working lists are members reused by each call, so
// calls must not overlap and out must not be one of them.
void WorldImpl::SweepSphere(const glm::vec3& origin, float radius, const glm::vec3& dir,
                            float length, uint32_t mask, bool triggers, bool firstOnly,
                            std::vector<SweepHit>& out) {
    out.clear();
    btSphereShape sphere(radius);
    // The identity rotation, with w given first; a sphere needs no turning along its path.
    const glm::quat none(1.f, 0.f, 0.f, 0.f);
    const btTransform from = ToBt(origin, none);
    sweepCandidates.clear();
    SweepCallback cb(*this, mask, triggers, sweepCandidates);
    world.convexSweepTest(&sphere, from, ToBt(origin + dir * length, none), cb);
    if (sweepCandidates.empty()) return;
    // Nearest first; equal ones in the order Bullet met them (the first of them wins). A
    // sweep meets a handful at most: an insertion sort, which keeps that order and, unlike
    // std::stable_sort, allocates nothing.
    for (size_t i = 1; i < sweepCandidates.size(); ++i)
        for (size_t j = i; j > 0 && sweepCandidates[j].fraction < sweepCandidates[j - 1].fraction;
             --j)
            std::swap(sweepCandidates[j], sweepCandidates[j - 1]);
    // Whether the sphere starts in a collider is asked only of the objects it hits, as a
    // whole-world overlap would ask them: their broadphase box must meet the sphere's, then
    // the same pair test (which alone also reports parts just short of touching).
    btCollisionObject probe;
    // The probe exists only for the pair tests and is never added to the world.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(from);
    btVector3 probeMin, probeMax;
    sphere.getAabb(from, probeMin, probeMax);
    const btDbvtVolume probeBounds = btDbvtVolume::FromMM(probeMin, probeMax);
    startOverlaps.clear();
    startTested.clear();
    for (const SweepHit& h : sweepCandidates) {
        // A compound can appear in several hits, yet one pair test covers all its children, so
        // each object is tested once and its colliders are added to startOverlaps.
        if (std::find(startTested.begin(), startTested.end(), h.object) == startTested.end()) {
            startTested.push_back(h.object);
            // The cast relies on the broadphase being Bullet's dynamic tree, whose proxies are
            // btDbvtProxy. The leaf holds the box stored in the tree, which can be larger than the
            // shape itself.
            const auto* proxy = static_cast<const btDbvtProxy*>(h.object->getBroadphaseHandle());
            if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, probeBounds)) {
                OverlapCallback inside(*this, mask, triggers, probe, startOverlaps);
                world.contactPairTest(&probe, const_cast<btCollisionObject*>(h.object), inside);
            }
        }
        // A sphere that starts inside a trigger and later meets a wall reports only the wall. The
        // lookup comes after the pair test above, which has by now filled the list for this
        // object.
        if (std::find(startOverlaps.begin(), startOverlaps.end(), h.collider) !=
            startOverlaps.end())
            continue;
        // The candidates are sorted, so the entry already in out is the collider's nearest hit and
        // later ones add nothing.
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&h](const SweepHit& o) { return o.collider == h.collider; });
        if (seen) continue;
        out.push_back(h);
        // Stopping here also saves the start tests of all objects farther along the path.
        if (firstOnly) return;
    }
}

namespace {

// Broadphase candidates of an overlap, as a whole-world contact test would visit them.
struct OverlapCandidates final : btBroadphaseAabbCallback {
    explicit OverlapCandidates(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

// A box wholly inside the sphere: whatever it bounds touches the sphere.
bool BoxInsideSphere(const btVector3& min, const btVector3& max, const btVector3& center,
                     float radius) {
    // Takes the larger distance on each axis, which together give the box corner farthest from the
    // centre. For a box from (0,0,0) to (3,4,0) and a centre at the origin the sum is 9 + 16 = 25,
    // so radius 5 just holds it.
    float far2 = 0.f;
    for (int i = 0; i < 3; ++i) {
        const float d = std::max(std::abs(min[i] - center[i]), std::abs(max[i] - center[i]));
        far2 += d * d;
    }
    return far2 <= radius * radius;
}

}  // namespace

size_t WorldImpl::Overlap(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                          uint32_t mask, bool triggers) {
    out.clear();
    // Written as a negation so that a NaN radius is refused too. The list is already cleared, so
    // bad input gives an empty result and not the previous one.
    if (!AllFinite(center) || !(radius >= 0.f) || !std::isfinite(radius)) return 0;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, glm::quat(1.f, 0.f, 0.f, 0.f)));
    btVector3 probeMin, probeMax;
    sphere.getAabb(probe.getWorldTransform(), probeMin, probeMax);
    overlapObjects.clear();
    OverlapCandidates candidates(overlapObjects);
    // The tree walk only gathers objects whose boxes meet the sphere's box; filtering and exact
    // tests follow once it is done.
    broadphase.aabbTest(probeMin, probeMax, candidates);
    // The pair test of a part wholly inside the sphere can only say that it touches, at the
    // price of a penetration search (a bot's wide view holds whole fighters and platforms):
    // such parts are taken as they are; an object with any other part gets the pair test.
    const btVector3 c = ToBt(center);
    for (const btCollisionObject* obj : overlapObjects) {
        const BodyRecord* rec = RecordOf(obj);
        if (!MayHit(rec, mask, triggers)) continue;
        const btCollisionShape* shape = obj->getCollisionShape();
        bool allInside = true;
        // Remembers where this object's colliders begin, so they can be taken back if one of its
        // parts is not wholly inside.
        const size_t before = out.size();
        if (rec->compound && shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            // Ends at the first part that sticks out, since the pair test will then judge the
            // whole object anyway.
            for (int i = 0; i < compound->getNumChildShapes() && allInside; ++i) {
                Collider* col = rec->ColliderAt(i);
                // A child the caller did not ask for is passed over without forcing the pair test.
                if (!AcceptsHit(col, mask, triggers)) continue;
                btVector3 min, max;
                compound->getChildShape(i)->getAabb(
                    obj->getWorldTransform() * compound->getChildTransform(i), min, max);
                if (BoxInsideSphere(min, max, c, radius))
                    out.push_back(col);
                else
                    allInside = false;
            }
        } else {
            Collider* col = rec->ColliderAt(-1);
            btVector3 min, max;
            shape->getAabb(obj->getWorldTransform(), min, max);
            // Continues with the next object, as a refused single collider leaves nothing to test.
            if (!AcceptsHit(col, mask, triggers)) continue;
            if (BoxInsideSphere(min, max, c, radius))
                out.push_back(col);
            else
                allInside = false;
        }
        if (allInside) continue;
        // With child 0 inside and child 1 sticking out, child 0 has already been added. It is
        // taken back here because the pair test reports it again along with any other child that
        // touches.
        out.resize(before);
        OverlapCallback cb(*this, mask, triggers, probe, out);
        world.contactPairTest(&probe, const_cast<btCollisionObject*>(obj), cb);
    }
    // Needed for correctness as well as order: the pair test can add the same collider several
    // times.
    SortById(out);
    return out.size();
}

}  // namespace physics_internal

using physics_internal::Found;
using physics_internal::ToBt;
using physics_internal::ToGlm;

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, uint32_t layerMask,
                                                QueryTriggerInteraction triggers,
                                                const Rigidbody* from) {
    // Counts calls, so a cast refused by the check below is included.
    ++queryCounts_.rays;
    if (!physics_internal::ValidCast(origin, direction, maxDistance)) return std::nullopt;
    impl_->PrepareQuery();
    const glm::vec3 d = glm::normalize(direction);
    // Keeps the end point finite when the caller passes infinity, and is the length that fractions
    // refer to.
    const float length = std::min(maxDistance, kMaxQueryDistance);
    const btVector3 start = ToBt(origin), to = ToBt(origin + d * length);
    // The null list selects the nearest-hit mode of the callback, and the solid object of the
    // given body is left out of the test.
    physics_internal::RayCallback cb(*impl_, layerMask, impl_->HitsTriggers(triggers), nullptr,
                                     impl_->SolidObjectOf(from));
    impl_->world.rayTest(start, to, cb);
    if (!cb.best.collider) return std::nullopt;
    // With a length of 50 and a fraction of 0.2 the hit lies 10 along the ray.
    const float distance = cb.best.fraction * length;
    return physics_internal::MakeHit(cb.best.collider, origin + d * distance, cb.best.normal,
                                     distance);
}

// Returns each collider once, at its nearest hit, ordered by distance. Hits at equal distance come
// in no fixed order, because std::sort is not stable.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    ++queryCounts_.rays;
    if (!physics_internal::ValidCast(origin, direction, maxDistance)) return out;
    impl_->PrepareQuery();
    const glm::vec3 d = glm::normalize(direction);
    const float length = std::min(maxDistance, kMaxQueryDistance);
    std::vector<Found> found;
    physics_internal::RayCallback cb(*impl_, layerMask, impl_->HitsTriggers(triggers), &found);
    impl_->world.rayTest(ToBt(origin), ToBt(origin + d * length), cb);
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
    for (const Found& f : found) {
        // The hits are sorted by now, so the first one seen for a collider is its nearest.
        const bool seen = std::any_of(
            out.begin(), out.end(), [&f](const RaycastHit& h) { return h.collider == f.collider; });
        if (seen) continue;
        const float distance = f.fraction * length;
        out.push_back(
            physics_internal::MakeHit(f.collider, origin + d * distance, f.normal, distance));
    }
    return out;
}

namespace {

// The extra finite test is needed because infinity passes the comparison with zero, while NaN
// already fails it.
bool ValidSphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                     float maxDistance) {
    return physics_internal::ValidCast(origin, direction, maxDistance) && radius >= 0.f &&
           std::isfinite(radius);
}

// Distance is how far the centre travelled, while the point lies on the surface, so one cannot be
// worked out from the other as for a ray. A sphere of radius 0.5 moving 20 towards a flat wall 10
// away stops at fraction 0.475: distance 9.5, point at 10.
RaycastHit SphereHit(const physics_internal::SweepHit& h, float length) {
    return physics_internal::MakeHit(h.collider, ToGlm(h.point), h.normal, h.fraction * length);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    ++queryCounts_.sphereCasts;
    if (!ValidSphereCast(origin, radius, direction, maxDistance)) return std::nullopt;
    impl_->PrepareQuery();
    physics_internal::WorldImpl& w = *impl_;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    // Asks for the first usable hit only, so sweepHits holds at most one entry. The list belongs
    // to the world and the next sphere cast overwrites it.
    w.SweepSphere(origin, radius, glm::normalize(direction), length, layerMask,
                  w.HitsTriggers(triggers), true, w.sweepHits);
    if (w.sweepHits.empty()) return std::nullopt;
    return SphereHit(w.sweepHits.front(), length);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float maxDistance,
                                                    uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    SphereCastAll(origin, radius, direction, maxDistance, out, layerMask, triggers);
    return out;
}

size_t PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius,
                                   const glm::vec3& direction, float maxDistance,
                                   std::vector<RaycastHit>& out, uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
    // Cleared before the check, so a refused cast leaves no hits from an earlier call. Passing the
    // same vector again lets it reuse its memory.
    out.clear();
    ++queryCounts_.sphereCasts;
    if (!ValidSphereCast(origin, radius, direction, maxDistance)) return 0;
    impl_->PrepareQuery();
    physics_internal::WorldImpl& w = *impl_;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    w.SweepSphere(origin, radius, glm::normalize(direction), length, layerMask,
                  w.HitsTriggers(triggers), false, w.sweepHits);
    for (const physics_internal::SweepHit& h : w.sweepHits) out.push_back(SphereHit(h, length));
    return out.size();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                   std::vector<Collider*>& out, uint32_t layerMask,
                                   QueryTriggerInteraction triggers) {
    ++queryCounts_.overlaps;
    impl_->PrepareQuery();
    // Overlap clears the list and checks centre and radius itself, so nothing is checked here.
    return impl_->Overlap(center, radius, out, layerMask, impl_->HitsTriggers(triggers));
}

}  // namespace engine
