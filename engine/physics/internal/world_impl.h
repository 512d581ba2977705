// Internal: the state behind PhysicsWorld. Split by concern over physics_world.cpp (life
// cycle, stepping, sync), physics_build.cpp (colliders and bodies -> Bullet objects),
// physics_contacts.cpp (contact tracking and callbacks), physics_filter.cpp (layers,
// ignored pairs, material combining) and physics_queries.cpp (ray, sweep, overlap).
#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal/bullet_body.h"
#include "engine/physics/physics_world.h"

namespace engine::physics_internal {

struct WorldImpl;

// Broadphase pair filter: the layer matrix, ignored pairs and which kinds of bodies meet.
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const WorldImpl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    const WorldImpl& world;
};

// One collider a sphere sweep moves into (physics_queries.cpp).
struct SweepHit {
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
    float fraction = 1.f;  // of the sweep's length
    btVector3 normal;
    btVector3 point;
};

// Touching collider pairs. Keys order the pair by object id so that walks are deterministic.
struct ContactPair {
    uint64_t key = 0;
    Collider* a = nullptr;  // lower id
    Collider* b = nullptr;
    bool trigger = false;
    bool entered = false;  // OnTrigger/CollisionEnter has been delivered
};

struct RawContact {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // towards `a`
    float separation = 0.f;
    float impulse = 0.f;
};

// One pair found in this step's manifolds.
struct ContactSample {
    uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    int count = 0;
    std::array<RawContact, Collision::kMaxContacts> points{};
    glm::vec3 relativeVelocity{0.f};  // b relative to a
};

enum class ContactEvent : uint8_t { Enter, Stay, Exit };

struct PendingEvent {
    ContactEvent type = ContactEvent::Stay;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    uint32_t epochA = 0;
    uint32_t epochB = 0;
    uint64_t key = 0;
    int sample = -1;  // into WorldImpl::samples; -1 for Exit
};

struct IgnoredPair {
    ObjectId a, b;  // ordered
    bool operator==(const IgnoredPair&) const = default;
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    static WorldImpl* Of(PhysicsWorld* w) { return w ? w->impl_.get() : nullptr; }

    // Registration (components call these from OnEnable/OnDisable/setters) ----------------
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);  // shape, trigger flag or centre changed
    void ForgetCollider(ObjectId id);   // destroyed: drop its ignored pairs
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void QueueBody(Rigidbody& rb);

    // Building (physics_build.cpp) -------------------------------------------------------
    void Flush();  // builds everything pending
    void BuildSingle(Collider& c, Rigidbody* rider);
    void BuildRigid(Rigidbody& rb);
    void DestroyRecord(BodyRecord& rec);  // silent: no contact events
    // A cleared record from the spares (their lists keep their room), else a new one.
    std::unique_ptr<BodyRecord> TakeRecord();
    // Destroys the body's record and its followers, appending their colliders to `out`.
    void DestroyRecordsOf(Rigidbody& rb, std::vector<Collider*>& out);
    void AddToWorld(BodyRecord& rec);
    void RemoveFromWorld(BodyRecord& rec);
    void ApplyBodySettings(BodyRecord& rec);  // mass, kinematic, gravity, damping, factors, CCD
    void ApplyKinematic(BodyRecord& rec);     // kinematic flag switch (removes and re-adds)
    void ApplyGravity(BodyRecord& rec) const;
    void ApplyDamping(BodyRecord& rec) const;
    void ApplyFactors(BodyRecord& rec) const;
    void ApplyCcd(BodyRecord& rec) const;
    void ApplyMass(BodyRecord& rec) const;
    void PushMaterial(BodyRecord& rec, const PhysicsMaterial& m) const;
    static Rigidbody* NearestBody(const Collider& c);  // registered bodies only
    // The colliders that belong to the body on `go` (root) and its children, stopping at
    // children with a body of their own.
    void GatherColliders(GameObject& go, bool root, std::vector<Collider*>& solids,
                         std::vector<Collider*>& triggers) const;
    void DetachCollider(Collider& c);  // silently, from whatever record holds it

    // Stepping and sync (physics_world.cpp) ----------------------------------------------
    void Step(float dt);
    void SyncBeforeStep(bool stepping);
    void WriteBackAfterStep();
    void SyncRiders();  // followers and kinematic bodies whose Transform moved with a parent
    bool SyncSingle(BodyRecord& rec);  // false: needs a rebuild
    bool SyncRigid(BodyRecord& rec, bool stepping);
    void SyncLayer(BodyRecord& rec);
    void SyncMaterial(BodyRecord& rec);
    void Teleport(BodyRecord& rec, const glm::vec3& p, const glm::quat& r);

    // Filtering (physics_filter.cpp) -----------------------------------------------------
    bool ShouldCollide(const BodyRecord& a, const BodyRecord& b) const;
    bool IsIgnored(const Collider& a, const Collider& b) const;
    bool AllPairsIgnored(const BodyRecord& a, const BodyRecord& b) const;
    void SetIgnoreCollision(const Collider& a, const Collider& b, bool ignore);
    void RefreshPairs(BodyRecord& rec);  // re-runs the filter for this object's pairs
    static bool IsDynamic(const BodyRecord& rec);

    // Contacts (physics_contacts.cpp) ----------------------------------------------------
    void CollectContacts();
    void DeliverEvents();
    // A collider left the world: its pairs end; survivors get Exit now.
    void EndContactsOf(Collider& c);
    void WakeTouching(const Collider& c);  // wakes dynamic bodies resting on it

    // Queries (physics_queries.cpp) ------------------------------------------------------
    void PrepareQuery();  // builds pending colliders; syncs Transforms when asked to
    // The Bullet object of the body's solid colliders; null when it has none in this world.
    const btCollisionObject* SolidObjectOf(const Rigidbody* body) const;
    bool AcceptsHit(const Collider* c, uint32_t mask, bool triggers) const;
    // Colliders touching the sphere, sorted by id, into `out` (cleared first).
    size_t Overlap(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                   uint32_t mask, bool triggers);
    // The colliders a sphere swept from `origin` along unit `dir` for `length` moves into,
    // nearest first, one hit each, into `out` (cleared first); those it starts in are left
    // out. With `firstOnly` it stops at the nearest.
    void SweepSphere(const glm::vec3& origin, float radius, const glm::vec3& dir, float length,
                     uint32_t mask, bool triggers, bool firstOnly, std::vector<SweepHit>& out);
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                       : q == QueryTriggerInteraction::Collide;
    }

    // Bullet -----------------------------------------------------------------------------
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    // Settings ---------------------------------------------------------------------------
    glm::vec3 gravity{0.f, -9.81f, 0.f};
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;
    std::array<uint32_t, 32> layerMask;  // bit b of [a]: layers a and b collide
    std::vector<IgnoredPair> ignoredPairs;
    float dampingStep = 0.02f;  // the step the Bullet damping values were computed for

    // Objects ----------------------------------------------------------------------------
    std::vector<std::unique_ptr<BodyRecord>> records;
    std::vector<Collider*> pendingColliders;
    std::vector<Rigidbody*> pendingBodies;
    std::vector<Collider*> scratchColliders;  // reused so that steady steps allocate nothing
    std::vector<Rigidbody*> scratchBodies;
    std::vector<Collider*> rebuildColliders;
    // Destroyed records kept for the next build, so that a collider or body coming back
    // (a pooled object, a fighter after its hit stop) allocates nothing.
    std::vector<std::unique_ptr<BodyRecord>> spareRecords;
    std::vector<Collider*> gatheredSolids;  // BuildRigid's scratch
    std::vector<Collider*> gatheredTriggers;
    std::vector<Collider*> previousColliders;

    // Contacts ---------------------------------------------------------------------------
    std::vector<ContactPair> active;  // sorted by key
    std::vector<ContactPair> nextActive;
    std::vector<ContactSample> samples;   // this step's, sorted by key
    std::vector<PendingEvent> events;     // queued by the step, delivered after it
    std::vector<ContactPair> endedPairs;  // EndContactsOf's scratch (calls may nest)

    // Query scratch ----------------------------------------------------------------------
    std::vector<SweepHit> sweepCandidates;
    std::vector<SweepHit> sweepHits;
    std::vector<Collider*> startOverlaps;
    std::vector<const btCollisionObject*> startTested;
    std::vector<const btCollisionObject*> overlapObjects;
};

// Packs the two colliders' ids into an order-independent key.
uint64_t PairKey(const Collider& a, const Collider& b);

// Shape placement (physics_build.cpp).
// The shape's placement for a collider at `pose`: world, or relative to its body.
btTransform ShapeTransform(const Collider& c, const Pose& pose);
Pose RelativePose(const Pose& body, const Transform& child);

// Bullet's material combine hooks (physics_filter.cpp), set while a world lives.
void InstallMaterialCallbacks();
void RemoveMaterialCallbacks();

}  // namespace engine::physics_internal
