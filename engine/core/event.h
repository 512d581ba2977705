// Multicast event. Subscribing or unsubscribing while the event is being raised is safe:
// a listener removed during a raise is not called again; one added is called from the
// next raise on. Listeners are called in the order they subscribed.
//
// A listener may name its owner (a component or game object): it is kept by the owner's
// id, so once the owner is destroyed (or its engine is gone) the listener is skipped and
// dropped, never called on a dead object, even if the owner forgot to unsubscribe.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/object.h"

namespace engine {

using ListenerId = uint64_t;  // 0 means none

template <class... Args>
class Event {
  public:
    using Fn = std::function<void(Args...)>;

    // `owner` (registered in the object store) ties the listener to that object's life
    // and lets it drop all its listeners at once (UnsubscribeOwner).
    ListenerId Subscribe(Fn fn, const Object* owner = nullptr) {
        ObjectId ownerId;
        if (owner) {
            DASHFALL_ASSERT(owner->id(), "a listener owner registered in the object store");
            ownerId = owner->id();
        }
        ListenerId id = ++nextId_;
        listeners_.push_back({id, ownerId, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void Unsubscribe(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id) Kill(l);
        Compact();
    }
    void UnsubscribeOwner(const Object* owner) {
        if (!owner || !owner->id()) return;
        for (auto& l : listeners_)
            if (l.id && l.owner == owner->id()) Kill(l);
        Compact();
    }
    void Clear() {
        for (auto& l : listeners_) Kill(l);
        Compact();
    }
    // Listeners whose owner (if any) still lives.
    bool HasListeners() const {
        for (auto& l : listeners_)
            if (Live(l)) return true;
        return false;
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_) n += Live(l) ? 1 : 0;
        return n;
    }
    void Raise(Args... args) {
        ++raising_;
        const size_t count = listeners_.size();  // late subscribers wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            if (!listeners_[i].id) continue;
            if (!Live(listeners_[i])) {  // its owner went without unsubscribing
                Kill(listeners_[i]);
                continue;
            }
            // Held by a second owner: the listener may unsubscribe itself, or a new one may
            // grow the list, while it runs. Copying the pointer allocates nothing.
            std::shared_ptr<Fn> fn = listeners_[i].fn;
            (*fn)(args...);
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

  private:
    struct Listener {
        ListenerId id;
        ObjectId owner;  // none: lives as long as the event
        std::shared_ptr<Fn> fn;
    };
    static bool Live(const Listener& l) {
        if (!l.id) return false;
        if (!l.owner) return true;
        const ObjectStore* store = ObjectStore::Current();
        return store && store->Resolve(l.owner);
    }
    void Kill(Listener& l) {
        l.id = 0;
        l.owner = {};
        if (raising_ == 0) l.fn.reset();
    }
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
    }
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
