// Turning colliders and bodies into Bullet objects: shapes, static objects, rigid bodies,
// and the settings pushed to them.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::physics_internal {
namespace {

// Builds and tears down the records that tie colliders and rigid bodies to Bullet objects. Flush
// drains two queues: a collider with no body above it gets a static record of its own, while one
// under a body queues that body, and BuildRigid then gathers its subtree into one shape. A record
// owns its shape and Bullet object and knows its slot in `records`; its colliders point back
// through `record_` and `childIndex_`. Setting changes go through the Apply methods, but a changed
// set of colliders means destroying and rebuilding the record.
constexpr float kSleepLinear = 0.1f;   // m/s; Bullet's 0.8 puts slow sliders to sleep
constexpr float kSleepAngular = 0.1f;  // rad/s
constexpr float kBoxMargin = 0.04f;    // Bullet's default; thinner boxes get a smaller one

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& worldScale) {
    // Mirrored objects have negative scale, while half extents and radii must be positive, so only
    // the magnitude is used.
    const glm::vec3 s = glm::abs(worldScale);
    switch (c.shape()) {
        case Collider::Shape::Box: {
            const glm::vec3 half = static_cast<const BoxCollider&>(c).size() * 0.5f * s;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin sits inside the box; it must not exceed the thinnest half extent.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min(half.x, std::min(half.y, half.z))));
            return box;
        }
        case Collider::Shape::Sphere:
            return std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(c).radius() *
                                                   MaxOf(s));
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = cap.direction();
            // The radius follows the larger scale of the two axes across the capsule; for axis 1
            // these are 2 and 0.
            const float r = cap.radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            // The collider's height includes both caps, but Bullet wants only the part between
            // them. Height 2 with radius 0.5 leaves 1; height 0.8 would give -0.2, so it is
            // clamped to 0 and the capsule becomes a sphere.
            const float cylinder = std::max(0.f, cap.height() * s[axis] - 2.f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

// A Unity-style drag (v *= 1 / (1 + drag * dt) per step) as Bullet damping (v *= (1 - d)^dt).
float DampingFor(float drag, float dt) {
    if (drag <= 0.f || dt <= 0.f) return 0.f;
    const float perStep = 1.f / (1.f + drag * dt);
    // With drag 1 and dt 0.02, perStep is 1 / 1.02 = 0.980; raised to the power 50 it is about
    // 0.372, so the damping is about 0.628. Bullet's 0.372^0.02 then gives 0.980 again for each
    // step.
    return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

btVector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                      RigidbodyConstraints z) {
    return {HasConstraints(c, x) ? 0.f : 1.f, HasConstraints(c, y) ? 0.f : 1.f,
            HasConstraints(c, z) ? 0.f : 1.f};
}

}  // namespace

// Bullet transforms carry no scale, so scale is baked into the shape and applied here only to the
// centre offset. Centre (1,0,0) at scale 2 on an unrotated object at (5,0,0) lands at (7,0,0).
btTransform ShapeTransform(const Collider& c, const Pose& pose) {
    return ToBt(pose.position + pose.rotation * (c.center() * pose.scale), pose.rotation);
}

// Expresses a child in the body's frame without dividing by the body's scale, since the shapes are
// built in world units. The conjugate equals the inverse only for unit rotations. For a body at
// (10,0,0) turned 90 degrees about Y, a child at (10,0,-2) comes out at (2,0,0).
Pose RelativePose(const Pose& body, const Transform& child) {
    const glm::quat inv = glm::conjugate(body.rotation);
    return {inv * (child.position() - body.position), inv * child.rotation(), child.lossyScale()};
}

// The walk starts at the collider's own object, so a body there wins over one on a parent. Bodies
// whose `physics_` is null are passed over.
Rigidbody* WorldImpl::NearestBody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physics_) return rb;
    return nullptr;
}

void WorldImpl::GatherColliders(GameObject& go, bool root, std::vector<Collider*>& solids,
                                std::vector<Collider*>& triggers) const {
    if (!go.activeInHierarchy()) return;
    // A nested body keeps its own subtree, so the walk stops there. The root is exempt, or the
    // body being built would end its own search.
    if (!root)
        for (auto& comp : go.components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physics_ == this) return;
    for (auto& comp : go.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physics_ == this)
            (c->isTrigger() ? triggers : solids).push_back(c);
    for (Transform* child : go.transform().children())
        GatherColliders(child->gameObject(), false, solids, triggers);
}

// Flush ---------------------------------------------------------------------------------

void WorldImpl::Flush() {
    // A body build may hand colliders back (moved out of its subtree): a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        if (pendingColliders.empty() && pendingBodies.empty()) return;
        // Swapping lets the builds below queue more work without changing the vector being walked;
        // those entries wait for the next pass.
        scratchColliders.swap(pendingColliders);
        pendingColliders.clear();
        for (Collider* c : scratchColliders) {
            // Colliders that left this world, or already got a record through a duplicate entry or
            // a body build, need nothing more.
            if (c->physics_ != this || c->record_) continue;
            // Colliders go before bodies so that a body queued here is built in this same pass.
            if (Rigidbody* rb = NearestBody(*c))
                QueueBody(*rb);
            else
                BuildSingle(*c, nullptr);
        }
        scratchColliders.clear();
        scratchBodies.swap(pendingBodies);
        pendingBodies.clear();
        for (Rigidbody* rb : scratchBodies)
            if (rb->physics_ == this) BuildRigid(*rb);
        scratchBodies.clear();
    }
}

// A single collider's record can go at once, but a rigid record is shared with its other
// colliders, so only this slot is emptied and the body is queued for a rebuild.
void WorldImpl::DetachCollider(Collider& c) {
    BodyRecord* rec = c.record_;
    if (!rec) return;
    if (rec->kind == BodyKind::Rigid) {
        // The compound keeps the stale child until the body is rebuilt before the next
        // step or query; contacts with it are no longer mapped to the collider.
        rec->colliders[c.childIndex_] = nullptr;
        c.record_ = nullptr;
        c.childIndex_ = -1;
        QueueBody(*rec->rigidbody);
    } else {
        DestroyRecord(*rec);
    }
}

// Records -------------------------------------------------------------------------------

std::unique_ptr<BodyRecord> WorldImpl::TakeRecord() {
    if (spareRecords.empty()) return std::make_unique<BodyRecord>();
    std::unique_ptr<BodyRecord> rec = std::move(spareRecords.back());
    spareRecords.pop_back();
    return rec;
}

// Without a rider this makes a static object; with one, a kinematic follower that names the
// rider's body but has a collision object of its own.
void WorldImpl::BuildSingle(Collider& c, Rigidbody* rider) {
    std::unique_ptr<BodyRecord> rec = TakeRecord();
    rec->kind = rider ? BodyKind::Follower : BodyKind::Static;
    rec->rigidbody = rider;
    const Transform& t = c.transform();
    const Pose pose{t.position(), t.rotation(), t.lossyScale()};
    rec->shape = MakeShape(c, pose.scale);
    rec->colliders = {&c};
    rec->colliderPoses = {pose};
    rec->colliderParents = {t.parent()};
    rec->trigger = c.isTrigger();
    rec->layer = c.gameObject().layer();
    rec->layerBits = LayerBit(rec->layer);

    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(rec->shape.get());
    obj->setWorldTransform(ShapeTransform(c, pose));
    int flags =
        rider ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still detected with this flag, so trigger events work, but the solver applies
    // no push.
    if (rec->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setUserIndex(kRecordTag);
    // Moving the unique_ptr into `records` does not move the record itself, so this raw pointer
    // stays valid until the record is destroyed.
    obj->setUserPointer(rec.get());
    rec->object = std::move(obj);
    PushMaterial(*rec, c.effectiveMaterial());

    c.record_ = rec.get();
    c.childIndex_ = 0;
    // Taken before the push, the size is the slot the record will occupy; DestroyRecord relies on
    // this index being right.
    rec->index = records.size();
    records.push_back(std::move(rec));
    AddToWorld(*records.back());
}

void WorldImpl::BuildRigid(Rigidbody& rb) {
    // What the body carries over from its previous build (or was given before it joined).
    // A rebuilt body comes back awake: a sleeping pair would not be narrow-phased again.
    glm::vec3 velocity = rb.velocity_, spin = rb.angularVelocity_;
    const bool sleeping = rb.sleepPending_;
    std::vector<Collider*>& previous = previousColliders;
    previous.clear();
    if (BodyRecord* old = rb.record_) {
        // Velocities must be read before DestroyRecordsOf, which takes the old Bullet object away.
        const btRigidBody* b = old->body();
        velocity = ToGlm(b->getLinearVelocity());
        spin = ToGlm(b->getAngularVelocity());
        DestroyRecordsOf(rb, previous);
    }
    rb.sleepPending_ = false;

    std::vector<Collider*>& solids = gatheredSolids;
    std::vector<Collider*>& triggers = gatheredTriggers;
    solids.clear();
    triggers.clear();
    GatherColliders(rb.gameObject(), true, solids, triggers);
    // A gathered collider may still sit in another record, such as a static one built before this
    // body joined. Detaching first keeps each collider in one record.
    for (Collider* c : solids) DetachCollider(*c);
    for (Collider* c : triggers) DetachCollider(*c);
    // A body with only triggers is itself the trigger; otherwise triggers ride along.
    const bool triggerBody = solids.empty() && !triggers.empty();
    std::vector<Collider*>& own = triggerBody ? triggers : solids;

    const Transform& t = rb.transform();
    const Pose bodyPose{t.position(), t.rotation(), t.lossyScale()};
    std::unique_ptr<BodyRecord> rec = TakeRecord();
    rec->kind = BodyKind::Rigid;
    rec->rigidbody = &rb;
    rec->trigger = triggerBody;
    rec->layer = rb.gameObject().layer();
    rec->synced = bodyPose;
    rec->colliders = own;
    for (Collider* c : own) rec->layerBits |= LayerBit(c->gameObject().layer());

    // Bullet puts the shape's origin at the body's origin, so a lone collider can serve directly
    // only if it is on the body's own object with no centre offset. Other cases, including no
    // colliders at all, use a compound.
    const bool direct =
        own.size() == 1 && &own[0]->gameObject() == &rb.gameObject() && IsZero(own[0]->center());
    if (direct) {
        rec->shape = MakeShape(*own[0], bodyPose.scale);
        rec->colliderPoses = {Pose{glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), bodyPose.scale}};
    } else {
        rec->compound = true;
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(own.size()));
        for (Collider* c : own) {
            Pose rel = RelativePose(bodyPose, c->transform());
            if (&c->gameObject() == &rb.gameObject())
                rel = Pose{glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), bodyPose.scale};
            // The compound does not own its children, so the record keeps them alive in
            // childShapes.
            rec->childShapes.push_back(MakeShape(*c, rel.scale));
            compound->addChildShape(ShapeTransform(*c, rel), rec->childShapes.back().get());
            rec->colliderPoses.push_back(rel);
        }
        rec->shape = std::move(compound);
    }
    for (size_t i = 0; i < own.size(); ++i) {
        rec->colliderParents.push_back(own[i]->transform().parent());
        own[i]->record_ = rec.get();
        // Children were added in the order of `own`, so this index matches the child index that
        // contact points report.
        own[i]->childIndex_ = static_cast<int>(i);
    }

    // Mass 0 is only a placeholder; ApplyMass sets the real mass and inertia before the body
    // enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, rec->shape.get());
    info.m_startWorldTransform = ToBt(bodyPose.position, bodyPose.rotation);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    auto body = std::make_unique<btRigidBody>(info);
    // Otherwise addRigidBody would overwrite the body's gravity with the world's, undoing
    // ApplyGravity.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setUserIndex(kRecordTag);
    body->setUserPointer(rec.get());
    rec->object = std::move(body);
    if (Collider* primary = rec->primaryCollider())
        PushMaterial(*rec, primary->effectiveMaterial());

    rb.record_ = rec.get();
    rec->index = records.size();
    records.push_back(std::move(rec));
    BodyRecord& built = *records.back();
    ApplyBodySettings(built);
    AddToWorld(built);

    btRigidBody* b = built.body();
    if (!rb.isKinematic_) {
        // The factors are already set, so velocity carried over on a frozen axis is multiplied by
        // 0 and does not return.
        b->setLinearVelocity(ToBt(velocity) * b->getLinearFactor());
        b->setAngularVelocity(ToBt(spin) * b->getAngularFactor());
        if (!IsZero(rb.pendingForce_)) b->applyCentralForce(ToBt(rb.pendingForce_));
        // Sleep comes after the settings because ApplyGravity wakes the body.
        if (sleeping) b->setActivationState(ISLAND_SLEEPING);
    }
    rb.pendingForce_ = glm::vec3(0.f);

    // Each remaining trigger becomes a follower naming this body, which is how DestroyRecordsOf
    // finds it at the next rebuild.
    if (!triggerBody)
        for (Collider* c : triggers) BuildSingle(*c, &rb);
    // Colliders from the old build that were not gathered again have no record now; requeuing them
    // lets the next Flush pass find their new place.
    for (Collider* c : previous)
        if (c->physics_ == this && !c->record_) pendingColliders.push_back(c);
}

void WorldImpl::DestroyRecord(BodyRecord& rec) {
    RemoveFromWorld(rec);
    for (Collider* c : rec.colliders) {
        if (!c) continue;
        WakeTouching(*c);  // what rested on it must notice it changed or left
        c->record_ = nullptr;
        c->childIndex_ = -1;
    }
    // Followers also name the body, but its `record_` points to the rigid record, so only that
    // kind may reset it.
    if (rec.kind == BodyKind::Rigid && rec.rigidbody) rec.rigidbody->record_ = nullptr;
    const size_t i = rec.index;
    // Removal swaps with the last record to avoid shifting the rest. Destroying slot 2 of 5 moves
    // the record from slot 4 into slot 2, and its index must change to match.
    if (i != records.size() - 1) {
        std::swap(records[i], records.back());
        records[i]->index = i;
    }
    records.back()->Clear();
    spareRecords.push_back(std::move(records.back()));
    records.pop_back();
}

void WorldImpl::DestroyRecordsOf(Rigidbody& rb, std::vector<Collider*>& out) {
    // Backwards: DestroyRecord swaps the last record into the freed slot.
    for (size_t i = records.size(); i-- > 0;) {
        BodyRecord& r = *records[i];
        if (r.rigidbody != &rb) continue;
        // The colliders are copied out first because DestroyRecord clears the record.
        for (Collider* c : r.colliders)
            if (c) out.push_back(c);
        DestroyRecord(r);
    }
}

void WorldImpl::AddToWorld(BodyRecord& rec) {
    // Group 1, mask all: our pair filter makes every decision.
    if (btRigidBody* b = rec.body()) {
        world.addRigidBody(b, 1, -1);
        if (rec.rigidbody->isKinematic_) b->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    world.addCollisionObject(rec.object.get(), 1, -1);
    if (rec.kind == BodyKind::Follower)
        rec.object->forceActivationState(DISABLE_DEACTIVATION);
    else if (!rec.trigger)
        // Like Bullet's own static bodies: no narrow phase against sleeping bodies. Static
        // triggers stay awake so that sleeping bodies inside them keep being seen.
        rec.object->forceActivationState(ISLAND_SLEEPING);
}

void WorldImpl::RemoveFromWorld(BodyRecord& rec) {
    if (btRigidBody* b = rec.body())
        world.removeRigidBody(b);
    else
        world.removeCollisionObject(rec.object.get());
}

// Body settings -------------------------------------------------------------------------

void WorldImpl::ApplyBodySettings(BodyRecord& rec) {
    // Mass goes first: Bullet's setGravity turns the acceleration into a force using the current
    // mass, so the reverse order would leave a stale force.
    ApplyMass(rec);
    ApplyGravity(rec);
    ApplyDamping(rec);
    ApplyFactors(rec);
    ApplyCcd(rec);
}

void WorldImpl::ApplyMass(BodyRecord& rec) const {
    btRigidBody* b = rec.body();
    const Rigidbody& rb = *rec.rigidbody;
    int flags = b->getCollisionFlags();
    if (rb.isKinematic_) {
        b->setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        // Mass 0 also marks it static, which would keep Bullet from deriving its velocity.
        flags = (b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                ~btCollisionObject::CF_STATIC_OBJECT;
    } else {
        btVector3 inertia(0.f, 0.f, 0.f);
        rec.shape->calculateLocalInertia(rb.mass_, inertia);
        b->setMassProps(rb.mass_, inertia);
        // Flags are read again because setMassProps itself changes the static flag according to
        // the mass.
        flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (rec.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->setCollisionFlags(flags);
    // setMassProps stores only the local inertia; this derives the world-space tensor from it and
    // the current rotation.
    b->updateInertiaTensor();
}

void WorldImpl::ApplyKinematic(BodyRecord& rec) {
    btRigidBody* b = rec.body();
    // Taking the body out and adding it again drops Bullet's cached pairs and lets AddToWorld
    // choose the activation state for the new mode.
    RemoveFromWorld(rec);
    ApplyBodySettings(rec);
    b->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    b->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    // Bullet derives a kinematic body's velocity from the distance between this transform and the
    // current one, so a stale value would show up as a sudden speed.
    b->setInterpolationWorldTransform(b->getWorldTransform());
    AddToWorld(rec);
    if (!rec.rigidbody->isKinematic_) {
        // The forced call is needed because setActivationState does not leave
        // DISABLE_DEACTIVATION; activate then also resets the sleep timer.
        b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
    }
}

void WorldImpl::ApplyGravity(BodyRecord& rec) const {
    btRigidBody* b = rec.body();
    const Rigidbody& rb = *rec.rigidbody;
    const bool on = rb.useGravity_ && !rb.isKinematic_;
    b->setGravity(on ? ToBt(gravity) : btVector3(0.f, 0.f, 0.f));
    if (on) b->activate();
}

void WorldImpl::ApplyDamping(BodyRecord& rec) const {
    const Rigidbody& rb = *rec.rigidbody;
    // The converted values depend on dampingStep, so they go stale if it changes and must be
    // applied again.
    rec.body()->setDamping(DampingFor(rb.drag_, dampingStep),
                           DampingFor(rb.angularDrag_, dampingStep));
}

void WorldImpl::ApplyFactors(BodyRecord& rec) const {
    using RC = RigidbodyConstraints;
    btRigidBody* b = rec.body();
    const RC c = rec.rigidbody->constraints_;
    const btVector3 linear =
        AxisFactors(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ);
    const btVector3 angular =
        AxisFactors(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ);
    b->setLinearFactor(linear);
    b->setAngularFactor(angular);
    // Factors scale only later forces and impulses, so motion already present on a newly frozen
    // axis has to be removed here.
    b->setLinearVelocity(b->getLinearVelocity() * linear);
    b->setAngularVelocity(b->getAngularVelocity() * angular);
}

void WorldImpl::ApplyCcd(BodyRecord& rec) const {
    btRigidBody* b = rec.body();
    if (rec.rigidbody->detection_ != CollisionDetectionMode::Continuous) {
        // A threshold of 0 turns Bullet's swept test off for this body.
        b->setCcdMotionThreshold(0.f);
        b->setCcdSweptSphereRadius(0.f);
        return;
    }
    // Sweep once the body moves more than half its thinnest half-size in a step, with a
    // sphere that fits inside it.
    btTransform identity;
    identity.setIdentity();
    btVector3 lo, hi;
    rec.shape->getAabb(identity, lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    float thinnest = std::min(half.x(), std::min(half.y(), half.z()));
    // Written as a negated comparison so that NaN also takes the fallback.
    if (!(thinnest > 0.f) || thinnest > 1e6f) thinnest = 0.05f;  // empty compound
    // A box of 1 x 0.2 x 1 has a thinnest half of 0.1, so sweeping starts above 0.05 of motion per
    // step with a sphere of radius 0.09.
    b->setCcdMotionThreshold(0.5f * thinnest);
    b->setCcdSweptSphereRadius(0.9f * thinnest);
}

void WorldImpl::PushMaterial(BodyRecord& rec, const PhysicsMaterial& m) const {
    // The record keeps the material as given; only the values passed to Bullet are corrected.
    rec.material = m;
    float friction = m.friction;
    float bounce = m.bounciness;
    if (!std::isfinite(friction) || friction < 0.f) friction = 0.f;
    if (!std::isfinite(bounce)) bounce = 0.f;
    bounce = std::clamp(bounce, 0.f, 1.f);
    // NaN differs from everything, so it triggers the warning too. Bounciness 1.4 is reported as 1
    // and friction -0.2 as 0.
    if (friction != m.friction || bounce != m.bounciness) {
        const Collider* c = rec.primaryCollider();
        log::Warning("[physics] material of '" + (c ? c->gameObject().name() : std::string("?")) +
                     "' out of range (friction >= 0, bounciness 0..1); using friction " +
                     std::to_string(friction) + ", bounciness " + std::to_string(bounce));
    }
    rec.object->setFriction(friction);
    rec.object->setRestitution(bounce);
    // Both combine modes share one integer, friction in the low four bits and bounce above them: 2
    // and 1 pack to 2 + 16 = 18. A friction mode of 16 or more would spill into the bounce bits.
    rec.object->setUserIndex2(static_cast<int>(m.frictionCombine) |
                              (static_cast<int>(m.bounceCombine) << 4));
}

}  // namespace engine::physics_internal
