#include "engine/core/routine_scheduler.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.root) e.root.destroy();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine) return 0;
    Entry e;
    e.id = ++nextId_;
    e.owner = owner.id();
    e.object = &owner.gameObject();
    e.root = routine.Release();
    e.leaf = e.root;
    entries_.push_back(std::move(e));
    const size_t index = entries_.size() - 1;
    // Run at once up to the first wait, as a direct call would.
    ++running_;
    const bool alive = Advance(index);
    --running_;
    const RoutineId id = entries_[index].id;
    if (!alive) entries_[index].stopped = true;
    Sweep();
    return alive ? id : 0;
}

bool RoutineScheduler::Advance(size_t index) {
    // While a routine runs (running_ > 0) entries are only appended, never erased, so the
    // index stays valid; the reference is taken afresh because appends may move it.
    for (;;) {
        if (entries_[index].stopped) return false;
        Routine::Handle h = entries_[index].leaf;
        h.promise().wait = {};
        h.promise().child = {};
        h.resume();
        Entry& e = entries_[index];
        if (e.stopped) return false;
        if (h.done()) {
            if (h == e.root) return false;
            // Child finished: continue its parent, found by walking down from the root.
            Routine::Handle p = e.root;
            while (p.promise().child && p.promise().child != h) p = p.promise().child;
            e.leaf = p;
            continue;
        }
        const WaitState& w = h.promise().wait;
        if (w.kind == WaitKind::Child) {
            e.leaf = h.promise().child;
            continue;
        }
        if (w.kind == WaitKind::None) continue;  // plain suspend: keep going
        return true;
    }
}

bool RoutineScheduler::Ready(const WaitState& w, bool endOfFrame) {
    if (w.kind == WaitKind::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    if (Time::frameCount() <= w.frame) return false;  // every wait takes at least a frame
    constexpr double kEpsilon = 1e-6;
    switch (w.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return Time::timeAsDouble() + kEpsilon >= w.until;
        case WaitKind::RealSeconds:
            return Time::unscaledTimeAsDouble() + kEpsilon >= w.until;
        case WaitKind::Until:
            return !w.predicate || w.predicate();
        default:
            return false;
    }
}

void RoutineScheduler::Resume(bool endOfFrame) {
    ++running_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].stopped) continue;
        const WaitState& w = entries_[i].leaf.promise().wait;
        if (!Ready(w, endOfFrame)) continue;
        if (!Advance(i)) entries_[i].stopped = true;
    }
    --running_;
    Sweep();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.stopped = true;
    Sweep();
}

void RoutineScheduler::StopForComponent(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner == owner.id()) e.stopped = true;
    Sweep();
}

void RoutineScheduler::StopForObject(const GameObject& object) {
    for (auto& e : entries_)
        if (e.object == &object) e.stopped = true;
    Sweep();
}

void RoutineScheduler::StopForDestroyPending() {
    if (entries_.empty()) return;
    const ObjectStore* store = ObjectStore::Current();
    for (auto& e : entries_) {
        auto* owner = store ? static_cast<Component*>(store->Resolve(e.owner)) : nullptr;
        if (!owner || owner->destroyPending_) e.stopped = true;
    }
    Sweep();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) e.stopped = true;
    Sweep();
}

size_t RoutineScheduler::ActiveCount() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.stopped ? 0 : 1;
    return n;
}

void RoutineScheduler::Sweep() {
    if (running_ > 0) return;  // a routine frame may be on the stack
    // Destroying a frame can run destructors that stop other routines: collect first (a
    // nested sweep collects after this one's frames and takes its own back off the end).
    const size_t first = dead_.size();
    std::erase_if(entries_, [this](Entry& e) {
        if (!e.stopped) return false;
        dead_.push_back(e.root);
        return true;
    });
    const size_t last = dead_.size();
    for (size_t i = first; i < last; ++i) dead_[i].destroy();
    dead_.resize(first);
}

}  // namespace engine
