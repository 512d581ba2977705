// Contact tracking: which collider pairs touch after each step, and the Enter/Stay/Exit
// callbacks that follow from comparing with the step before.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

namespace physics_internal {
namespace {

// Bullet keeps contact points a little beyond touching; closer than this counts as touching.
constexpr float kContactOffset = 0.01f;  // metres

glm::vec3 VelocityOf(const BodyRecord& rec) {
    return rec.kind == BodyKind::Rigid ? rec.preStepVelocity : glm::vec3(0.f);
}

void CallTrigger(ContactEvent type, GameObject& go, Collider& other) {
    const auto& comps = go.components();  // index walk: callbacks may add components
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        switch (type) {
            case ContactEvent::Enter:
                c.OnTriggerEnter(other);
                break;
            case ContactEvent::Stay:
                c.OnTriggerStay(other);
                break;
            case ContactEvent::Exit:
                c.OnTriggerExit(other);
                break;
        }
    }
}

void CallCollision(ContactEvent type, GameObject& go, Collision& collision) {
    const auto& comps = go.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& c = *comps[i];
        switch (type) {
            case ContactEvent::Enter:
                c.OnCollisionEnter(collision);
                break;
            case ContactEvent::Stay:
                c.OnCollisionStay(collision);
                break;
            case ContactEvent::Exit:
                c.OnCollisionExit(collision);
                break;
        }
    }
}

}  // namespace

uint64_t PairKey(const Collider& a, const Collider& b) {
    const uint64_t x = a.id().index, y = b.id().index;
    return x < y ? (x << 32) | y : (y << 32) | x;
}

void WorldImpl::CollectContacts() {
    samples.clear();
    events.clear();  // undelivered events of an earlier step (no AfterFixedStep) lapse
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const BodyRecord* r0 = RecordOf(m->getBody0());
        const BodyRecord* r1 = RecordOf(m->getBody1());
        if (!r0 || !r1) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kContactOffset) continue;
            Collider* c0 = r0->ColliderAt(p.m_index0);
            Collider* c1 = r1->ColliderAt(p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const uint64_t key = PairKey(*c0, *c1);
            const bool zeroIsA = c0->id().index < c1->id().index;
            if (samples.empty() || samples.back().key != key) {
                ContactSample& s = samples.emplace_back();
                s.key = key;
                s.a = zeroIsA ? c0 : c1;
                s.b = zeroIsA ? c1 : c0;
                s.trigger = r0->trigger || r1->trigger;
                s.count = 0;
                const glm::vec3 v0 = VelocityOf(*r0), v1 = VelocityOf(*r1);
                s.relativeVelocity = zeroIsA ? v1 - v0 : v0 - v1;
            }
            ContactSample& s = samples.back();
            if (s.count == Collision::kMaxContacts) continue;
            RawContact& rc = s.points[s.count++];
            const glm::vec3 towardZero = ToGlm(p.m_normalWorldOnB);  // from body 1 to body 0
            rc.normal = zeroIsA ? towardZero : -towardZero;
            rc.point = (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f;
            rc.separation = p.getDistance();
            rc.impulse = p.getAppliedImpulse();
        }
    }

    // One sample per pair, in key order (a compound may meet a collider in several manifolds).
    std::sort(samples.begin(), samples.end(),
              [](const ContactSample& x, const ContactSample& y) { return x.key < y.key; });
    size_t out = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (out > 0 && samples[out - 1].key == samples[i].key) {
            ContactSample& into = samples[out - 1];
            for (int k = 0; k < samples[i].count && into.count < Collision::kMaxContacts; ++k)
                into.points[into.count++] = samples[i].points[k];
            continue;
        }
        if (out != i) samples[out] = samples[i];
        ++out;
    }
    samples.resize(out);

    // Compare with the last step: new pairs enter, kept ones stay, missing ones exit.
    nextActive.clear();
    auto queue = [this](ContactEvent type, const ContactPair& p, int sample) {
        events.push_back({type, p.trigger, p.a, p.b, p.a->epoch_, p.b->epoch_, p.key, sample});
    };
    size_t i = 0, j = 0;
    while (i < active.size() || j < samples.size()) {
        if (j == samples.size() || (i < active.size() && active[i].key < samples[j].key)) {
            if (active[i].entered) queue(ContactEvent::Exit, active[i], -1);
            ++i;
            continue;
        }
        const ContactSample& s = samples[j];
        if (i == active.size() || s.key < active[i].key || active[i].trigger != s.trigger) {
            if (i < active.size() && s.key == active[i].key) {
                // A collider became (or stopped being) a trigger: the old contact ends.
                if (active[i].entered) queue(ContactEvent::Exit, active[i], -1);
                ++i;
            }
            const ContactPair& p =
                nextActive.emplace_back(ContactPair{s.key, s.a, s.b, s.trigger, false});
            queue(ContactEvent::Enter, p, static_cast<int>(j));
        } else {
            const ContactPair& p = nextActive.emplace_back(active[i]);
            queue(p.entered ? ContactEvent::Stay : ContactEvent::Enter, p, static_cast<int>(j));
            ++i;
        }
        ++j;
    }
    active.swap(nextActive);
}

namespace {

void FillCollision(Collision& out, const ContactSample* s, bool selfIsA, Collider& self,
                   Collider& other, Rigidbody* otherBody) {
    out.collider = &other;
    out.rigidbody = otherBody;
    out.contactCount = 0;
    out.relativeVelocity = glm::vec3(0.f);
    out.impulse = glm::vec3(0.f);
    if (!s) return;
    const float sign = selfIsA ? 1.f : -1.f;
    out.relativeVelocity = s->relativeVelocity * sign;
    out.contactCount = s->count;
    for (int k = 0; k < s->count; ++k) {
        const RawContact& rc = s->points[k];
        ContactPoint& cp = out.contacts[k];
        cp.point = rc.point;
        cp.normal = rc.normal * sign;
        cp.separation = rc.separation;
        cp.thisCollider = &self;
        cp.otherCollider = &other;
        out.impulse += cp.normal * rc.impulse;
    }
}

// Calls `self`'s object (and its body's object, if that is another one) about `other`.
void Send(ContactEvent type, bool trigger, Collider& self, Collider& other, bool selfIsA,
          const ContactSample* sample, Rigidbody* selfBody, Rigidbody* otherBody) {
    GameObject& go = self.gameObject();
    if (go.destroyPending()) return;
    GameObject* bodyObject =
        selfBody && &selfBody->gameObject() != &go ? &selfBody->gameObject() : nullptr;
    if (trigger) {
        CallTrigger(type, go, other);
        if (bodyObject) CallTrigger(type, *bodyObject, other);
        return;
    }
    Collision collision;
    FillCollision(collision, sample, selfIsA, self, other, otherBody);
    CallCollision(type, go, collision);
    if (bodyObject) CallCollision(type, *bodyObject, collision);
}

}  // namespace

void WorldImpl::DeliverEvents() {
    // Callbacks may disable colliders (their contacts end at once, see EndContactsOf) or
    // query the world; they cannot destroy anything before the end of the frame, so the
    // queued pointers stay valid. Events of a collider that left meanwhile lapse.
    auto live = [this](const Collider* c, uint32_t epoch) {
        return c->physics_ == this && c->epoch_ == epoch;
    };
    auto bodyOf = [](const Collider* c) { return c->record_ ? c->record_->rigidbody : nullptr; };
    for (size_t k = 0; k < events.size(); ++k) {
        const PendingEvent ev = events[k];
        const ContactSample* s = ev.sample >= 0 ? &samples[ev.sample] : nullptr;
        if (ev.type == ContactEvent::Exit) {
            if (live(ev.a, ev.epochA))
                Send(ev.type, ev.trigger, *ev.a, *ev.b, true, s, bodyOf(ev.a), bodyOf(ev.b));
            if (live(ev.b, ev.epochB))
                Send(ev.type, ev.trigger, *ev.b, *ev.a, false, s, bodyOf(ev.b), bodyOf(ev.a));
            continue;
        }
        if (!live(ev.a, ev.epochA) || !live(ev.b, ev.epochB)) continue;
        if (ev.type == ContactEvent::Enter) {
            auto it =
                std::lower_bound(active.begin(), active.end(), ev.key,
                                 [](const ContactPair& p, uint64_t key) { return p.key < key; });
            if (it != active.end() && it->key == ev.key) it->entered = true;
        }
        Send(ev.type, ev.trigger, *ev.a, *ev.b, true, s, bodyOf(ev.a), bodyOf(ev.b));
        if (live(ev.a, ev.epochA) && live(ev.b, ev.epochB))
            Send(ev.type, ev.trigger, *ev.b, *ev.a, false, s, bodyOf(ev.b), bodyOf(ev.a));
    }
    events.clear();
}

void WorldImpl::EndContactsOf(Collider& c) {
    // Collected first: the survivors' Exit callbacks may end further contacts (a nested
    // call collects after this one's pairs and takes its own back off the end).
    if (endedPairs.capacity() == 0) endedPairs.reserve(64);  // a crowded end stays off the heap
    const size_t first = endedPairs.size();
    for (const ContactPair& p : active)
        if (p.a == &c || p.b == &c) endedPairs.push_back(p);
    const size_t last = endedPairs.size();
    if (first == last) return;
    WakeTouching(c);  // what rested on it falls
    std::erase_if(active, [&c](const ContactPair& p) { return p.a == &c || p.b == &c; });
    for (size_t k = first; k < last; ++k) {
        const ContactPair p = endedPairs[k];
        Collider* other = p.a == &c ? p.b : p.a;
        if (!p.entered || other->physics_ != this) continue;
        Rigidbody* body = other->record_ ? other->record_->rigidbody : nullptr;
        Send(ContactEvent::Exit, p.trigger, *other, c, other == p.a, nullptr, body, nullptr);
    }
    endedPairs.resize(first);
}

void WorldImpl::WakeTouching(const Collider& c) {
    for (const ContactPair& p : active) {
        if (p.trigger || (p.a != &c && p.b != &c)) continue;
        const Collider* other = p.a == &c ? p.b : p.a;
        if (other->record_ && IsDynamic(*other->record_)) other->record_->object->activate(true);
    }
}

}  // namespace physics_internal
}  // namespace engine
