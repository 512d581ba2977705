// PhysicsWorld life cycle, registration of colliders and bodies, and the fixed step with
// its Transform sync.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/bullet_memory.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace physics_internal {

WorldImpl::WorldImpl()
    : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config), filter(*this) {
    // Until IgnoreLayerCollision changes a row, each layer collides with all the others.
    layerMask.fill(kAllLayers);
    world.setGravity(ToBt(gravity));
    // Bullet consults this filter when two bounding boxes begin to overlap, not on each step, so a
    // later change of rules has to refresh the pairs already cached.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Resting statics are never re-bounded; moved ones are updated where they move.
    world.setForceUpdateAllAabbs(false);
    InstallMaterialCallbacks();
    records.reserve(64);
    active.reserve(64);
    nextActive.reserve(64);
    samples.reserve(64);
    events.reserve(64);
}

WorldImpl::~WorldImpl() {
    // Components normally leave before the world does; cut any left-over links.
    for (auto& rec : records) {
        for (Collider* c : rec->colliders) {
            if (!c) continue;
            c->record_ = nullptr;
            c->physics_ = nullptr;
        }
        if (Rigidbody* rb = rec->rigidbody) {
            rb->record_ = nullptr;
            rb->physics_ = nullptr;
        }
        // Bullet holds raw pointers to these objects, so they must leave its world before
        // records.clear() frees them.
        RemoveFromWorld(*rec);
    }
    // Queued components have no record and the loop above misses them. Their back pointer must
    // still be cleared, or a later OnDisable would call into a destroyed world.
    for (Collider* c : pendingColliders) c->physics_ = nullptr;
    for (Rigidbody* rb : pendingBodies) rb->physics_ = nullptr;
    records.clear();
    RemoveMaterialCallbacks();
}

// Registration --------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider& c) {
    // Only queues the collider. A set physics_ with a null record_ marks it as pending until Flush
    // builds its Bullet object.
    c.physics_ = this;
    c.record_ = nullptr;
    pendingColliders.push_back(&c);
}

// Does nothing for a collider of another world or one already removed. The links are cut before
// EndContactsOf, so the collider already counts as outside the world when its contacts end.
void WorldImpl::RemoveCollider(Collider& c) {
    if (c.physics_ != this) return;
    std::erase(pendingColliders, &c);
    DetachCollider(c);
    c.physics_ = nullptr;
    c.childIndex_ = -1;
    ++c.epoch_;
    EndContactsOf(c);
}

// Colliders of a body share that body's shape, so one change queues the whole body. A collider
// without a body has a record to itself, which is destroyed here and built again from the pending
// list; rec must not be used after that.
void WorldImpl::ColliderChanged(Collider& c) {
    if (c.physics_ != this || !c.record_) return;  // a pending collider builds with new values
    BodyRecord& rec = *c.record_;
    if (rec.kind == BodyKind::Rigid) {
        QueueBody(*rec.rigidbody);
    } else {
        DestroyRecord(rec);
        pendingColliders.push_back(&c);
    }
}

// Ignored pairs are keyed by object id and RemoveCollider leaves them alone, so they survive a
// disable and enable. This drops those that name the id on either side.
void WorldImpl::ForgetCollider(ObjectId id) {
    std::erase_if(ignoredPairs, [id](const IgnoredPair& p) { return p.a == id || p.b == id; });
}

void WorldImpl::AddBody(Rigidbody& rb) {
    rb.physics_ = this;
    rb.record_ = nullptr;
    // A move asked for while the body was out of the world lapses: a pooled object coming
    // back at a new place must not slide back to where it was put away.
    rb.movePosition_.reset();
    rb.moveRotation_.reset();
    QueueBody(rb);
}

// Keeps the queue free of duplicates: three changed colliders of one body ask three times but
// leave one entry.
void WorldImpl::QueueBody(Rigidbody& rb) {
    if (std::find(pendingBodies.begin(), pendingBodies.end(), &rb) == pendingBodies.end())
        pendingBodies.push_back(&rb);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    if (rb.physics_ != this) return;
    std::erase(pendingBodies, &rb);
    if (BodyRecord* rec = rb.record_) {
        btRigidBody* b = rec->body();
        // Saves the motion before the Bullet body is destroyed, so that velocity() still answers
        // and the body can rejoin with it.
        rb.velocity_ = ToGlm(b->getLinearVelocity());
        rb.angularVelocity_ = ToGlm(b->getAngularVelocity());
        // Its colliders stay in the world and find a new owner (or stand alone) next flush.
        DestroyRecordsOf(rb, pendingColliders);
    }
    rb.physics_ = nullptr;
    rb.record_ = nullptr;
}

// Stepping ------------------------------------------------------------------------------

void WorldImpl::Step(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.f)) return;
    Flush();
    // Damping depends on the step length, so it is derived again for existing bodies only when dt
    // differs from the last step's.
    if (dt != dampingStep) {
        dampingStep = dt;
        for (auto& rec : records)
            if (rec->kind == BodyKind::Rigid) ApplyDamping(*rec);
    }
    // Must be cleared before the sync, which sets it for kinematic bodies with a pending move; the
    // write-back and SyncRiders read it after the simulation.
    for (auto& rec : records) rec->movedByGame = false;
    SyncBeforeStep(true);
    // One fixed step as given: maxSubSteps 0 makes Bullet step exactly `dt`.
    world.stepSimulation(dt, 0, dt);
    WriteBackAfterStep();
    CollectContacts();
}

// Repeats because a rebuilt record needs a sync of its own. A collider moved under a new parent
// fails in pass one, is rebuilt by Flush and is synced in pass two. It returns as soon as nothing
// is left to rebuild, and the limit of three keeps it from looping forever. With stepping false,
// pending moves and the pre-step snapshot are left alone.
void WorldImpl::SyncBeforeStep(bool stepping) {
    for (int pass = 0; pass < 3; ++pass) {
        rebuildColliders.clear();
        bool rebuild = false;
        for (auto& rec : records) {
            if (rec->kind == BodyKind::Rigid) {
                if (!SyncRigid(*rec, stepping)) {
                    QueueBody(*rec->rigidbody);
                    rebuild = true;
                }
            } else if (!SyncSingle(*rec)) {
                // Collected for later, since ColliderChanged destroys the record and must not do
                // so while this loop walks the list.
                rebuildColliders.push_back(rec->colliders[0]);
                rebuild = true;
            }
        }
        if (!rebuild && pendingColliders.empty() && pendingBodies.empty()) return;
        for (Collider* c : rebuildColliders) ColliderChanged(*c);
        Flush();
    }
}

// Handles a record with a single collider and no body of its own. False means that the record no
// longer fits and has to be rebuilt; the caller does that.
bool WorldImpl::SyncSingle(BodyRecord& rec) {
    Collider& c = *rec.colliders[0];
    const Transform& t = c.transform();
    if (t.parent() != rec.colliderParents[0]) return false;  // may belong to a body now
    const Pose pose{t.position(), t.rotation(), t.lossyScale()};
    Pose& last = rec.colliderPoses[0];
    if (!(pose == last)) {
        // The size is built into the shape, so a new scale cannot be applied by moving the object.
        // The stored pose stays as it was.
        if (pose.scale != last.scale) return false;
        last = pose;
        rec.object->setWorldTransform(ShapeTransform(c, pose));
        // The world does not re-bound inactive objects by itself, so without this the broadphase
        // would keep looking for the collider at its old place.
        world.updateSingleAabb(rec.object.get());
        // Bullet does not wake sleepers when a static moves; a box asleep on a lowered platform
        // would stay hanging in the air.
        if (rec.kind == BodyKind::Static) WakeTouching(c);
    }
    SyncLayer(rec);
    SyncMaterial(rec);
    return true;
}

// Shapes come first, then pose, snapshot, layer and material. Each false return happens before a
// pending move is consumed, and QueueBody, unlike AddBody, keeps the move, so the rebuilt body
// still gets it.
bool WorldImpl::SyncRigid(BodyRecord& rec, bool stepping) {
    Rigidbody& rb = *rec.rigidbody;
    btRigidBody* b = rec.body();
    const Transform& t = rb.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    // Only compound children are placed relative to the body.
    const Pose bodyPose = rec.compound ? Pose{position, rotation, t.lossyScale()} : Pose{};

    // Shapes: a new scale rebuilds the body; children that moved on their own are re-placed.
    bool childMoved = false;
    for (size_t i = 0; i < rec.colliders.size(); ++i) {
        const Collider* c = rec.colliders[i];
        // Slots can be empty. They are skipped rather than closed up, because the index i is also
        // the child index in the compound shape.
        if (!c) continue;
        const Transform& ct = c->transform();
        if (ct.lossyScale() != rec.colliderPoses[i].scale) return false;
        if (&c->gameObject() == &rb.gameObject()) continue;  // attached whatever its parent
        if (ct.parent() != rec.colliderParents[i]) return false;
        if (rec.compound) {
            // With no rotation and unit scale, a body at x = 10 and a child at x = 12 give an
            // offset of 2. Moving both by 5 leaves it at 2, so only a child that moves on its own
            // is re-placed. The pose must carry the child's lossy scale, which the check above
            // compares on the next sync.
            const Pose rel = RelativePose(bodyPose, ct);
            if (!(rel == rec.colliderPoses[i])) {
                rec.colliderPoses[i] = rel;
                static_cast<btCompoundShape*>(rec.shape.get())
                    ->updateChildTransform(static_cast<int>(i), ShapeTransform(*c, rel), false);
                // The false argument above postpones the compound's bounds, which are then
                // recalculated once for all moved children.
                childMoved = true;
            }
        }
    }
    if (childMoved) {
        static_cast<btCompoundShape*>(rec.shape.get())->recalculateLocalAabb();
        world.updateSingleAabb(b);
    }

    // Pose: a pending move, else a Transform moved by game code since the last sync.
    if (stepping && (rb.movePosition_ || rb.moveRotation_)) {
        const btTransform& w = b->getWorldTransform();
        // The half that was not asked for comes from the simulated body, not from the Transform. A
        // pending move also takes precedence over a Transform changed in the same step.
        const glm::vec3 p = rb.movePosition_.value_or(ToGlm(w.getOrigin()));
        const glm::quat r = rb.moveRotation_.value_or(ToGlm(w.getRotation()));
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
        if (rb.isKinematic_) {
            // Only the target: Bullet derives the push velocity from the previous pose.
            b->setWorldTransform(ToBt(p, r));
            rec.movedByGame = true;
        } else {
            Teleport(rec, p, r);
        }
    } else if (position != rec.synced.position || rotation != rec.synced.rotation) {
        Teleport(rec, position, rotation);
        rec.synced.position = position;
        rec.synced.rotation = rotation;
    }

    if (stepping) {
        const btTransform& w = b->getWorldTransform();
        // Taken after the move or teleport, so a frozen axis holds the newly commanded position
        // and not the one before it.
        rec.preStepPosition = ToGlm(w.getOrigin());
        if (HasConstraints(rb.constraints_, RigidbodyConstraints::FreezeRotation))
            rec.preStepRotation = ToGlm(w.getRotation());
        rec.preStepVelocity = ToGlm(b->getLinearVelocity());
    }
    SyncLayer(rec);
    SyncMaterial(rec);
    return true;
}

void WorldImpl::Teleport(BodyRecord& rec, const glm::vec3& p, const glm::quat& r) {
    btRigidBody* b = rec.body();
    const btTransform tr = ToBt(p, r);
    b->setCenterOfMassTransform(tr);  // also the interpolation pose: no push velocity
    if (!rec.rigidbody->isKinematic_) b->activate(true);
    world.updateSingleAabb(b);
}

void WorldImpl::SyncLayer(BodyRecord& rec) {
    const GameObject& owner =
        rec.kind == BodyKind::Rigid ? rec.rigidbody->gameObject() : rec.colliders[0]->gameObject();
    // The mask unites the layers of all the colliders and is rebuilt on each sync, while pairs are
    // refreshed only when the owner's own layer changes.
    uint32_t bits = 0;
    for (const Collider* c : rec.colliders)
        if (c) bits |= LayerBit(c->gameObject().layer());
    rec.layerBits = bits;
    if (owner.layer() == rec.layer) return;
    rec.layer = owner.layer();
    RefreshPairs(rec);
}

// The record follows the material of its primary collider. Comparing on each sync lets a material
// change through without a rebuild.
void WorldImpl::SyncMaterial(BodyRecord& rec) {
    const Collider* c = rec.primaryCollider();
    if (!c) return;
    const PhysicsMaterial& m = c->effectiveMaterial();
    if (!(m == rec.material)) PushMaterial(rec, m);
}

void WorldImpl::WriteBackAfterStep() {
    for (auto& up : records) {
        BodyRecord& rec = *up;
        if (rec.kind != BodyKind::Rigid) continue;
        Rigidbody& rb = *rec.rigidbody;
        btRigidBody* b = rec.body();
        Transform& t = rb.transform();
        if (rb.isKinematic_) {
            // Without a pending move the Transform is the source of a kinematic pose, so there is
            // nothing to write back.
            if (!rec.movedByGame) continue;
        } else if (!b->isActive()) {
            continue;
        }
        btTransform& w = b->getWorldTransform();
        glm::vec3 p = ToGlm(w.getOrigin());
        const RigidbodyConstraints c = rb.constraints_;
        // With Y frozen at 2, a solved height of 1.998 goes back as 2, to the body as well as the
        // Transform, so the two stay equal.
        if ((c & RigidbodyConstraints::FreezePosition) != RigidbodyConstraints::None) {
            // Solver slop must not creep along a frozen axis.
            if (HasConstraints(c, RigidbodyConstraints::FreezePositionX))
                p.x = rec.preStepPosition.x;
            if (HasConstraints(c, RigidbodyConstraints::FreezePositionY))
                p.y = rec.preStepPosition.y;
            if (HasConstraints(c, RigidbodyConstraints::FreezePositionZ))
                p.z = rec.preStepPosition.z;
            w.setOrigin(ToBt(p));
        }
        glm::quat r;
        // Covers only the case of all three axes frozen, the same condition under which SyncRigid
        // stored preStepRotation.
        if (!rb.isKinematic_ && HasConstraints(c, RigidbodyConstraints::FreezeRotation)) {
            r = rec.preStepRotation;
            w.setRotation(ToBt(r));
        } else {
            r = ToGlm(w.getRotation());
        }
        t.SetPosition(p);
        t.SetRotation(r);
        // Read back from the Transform instead of copying p and r: under a parent the conversion
        // can round, and the next sync would take the difference for a move by game code and
        // teleport the body.
        rec.synced.position = t.position();
        rec.synced.rotation = t.rotation();
    }
    // Needs its own pass after the loop, since records are in no parent-first order and a later
    // write-back can still move a child.
    SyncRiders();
}

void WorldImpl::SyncRiders() {
    // Triggers and kinematic bodies under a body that just moved follow it now, so that
    // queries before the next step see them where their Transforms are.
    for (auto& up : records) {
        BodyRecord& rec = *up;
        if (rec.kind == BodyKind::Follower) {
            SyncSingle(rec);  // a scale change waits for the next step's rebuild
        } else if (rec.kind == BodyKind::Rigid && rec.rigidbody->isKinematic_ && !rec.movedByGame) {
            const Transform& t = rec.rigidbody->transform();
            const glm::vec3 p = t.position();
            const glm::quat r = t.rotation();
            if (p != rec.synced.position || r != rec.synced.rotation) {
                Teleport(rec, p, r);
                // Recording the pose keeps the next sync from teleporting the body again for the
                // same move.
                rec.synced.position = p;
                rec.synced.rotation = r;
            }
        }
    }
}

}  // namespace physics_internal

// PhysicsWorld --------------------------------------------------------------------------

using physics_internal::WorldImpl;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {}
// Defined here because unique_ptr needs the complete WorldImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    return SubsystemSlot<PhysicsWorld>::Get();
}

void PhysicsWorld::OnInstalled() {
    SubsystemSlot<PhysicsWorld>::Install(this);
}

void PhysicsWorld::OnRemoved() {
    SubsystemSlot<PhysicsWorld>::Remove(this);
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!physics_internal::AllFinite(g)) {
        log::Warning("[physics] SetGravity: non-finite gravity refused");
        return;
    }
    impl_->gravity = g;
    impl_->world.setGravity(physics_internal::ToBt(g));
    // Each Bullet body has its own gravity value, so the rigid records are updated one by one,
    // including sleeping bodies that Bullet's setGravity passes over.
    for (auto& rec : impl_->records)
        if (rec->kind == physics_internal::BodyKind::Rigid) impl_->ApplyGravity(*rec);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}

bool PhysicsWorld::autoSyncTransforms() const {
    return impl_->autoSyncTransforms;
}
void PhysicsWorld::SetAutoSyncTransforms(bool sync) {
    impl_->autoSyncTransforms = sync;
}

// Flush builds what is pending before poses are compared. Moves from MovePosition and MoveRotation
// keep waiting for a real step.
void PhysicsWorld::SyncTransforms() {
    impl_->Flush();
    impl_->SyncBeforeStep(false);
}

uint64_t PhysicsWorld::simulationHeapAllocations() {
    return physics_internal::BulletHeapAllocations();
}

int PhysicsWorld::objectCount() const {
    return impl_->world.getNumCollisionObjects();
}
int PhysicsWorld::contactCount() const {
    return static_cast<int>(impl_->active.size());
}

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}
// Callbacks run once Step has finished walking the records, so game code may add or remove
// components in them.
void PhysicsWorld::AfterFixedStep() {
    impl_->DeliverEvents();
}

}  // namespace engine
