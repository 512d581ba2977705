// Multicast event. Subscribing or unsubscribing while the event is being raised is safe:
// a listener removed during a raise is not called again; one added is called from the
// next raise on. Listeners are called in the order they subscribed.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = uint64_t;  // 0 means none

template <class... Args>
class Event {
  public:
    using Fn = std::function<void(Args...)>;

    // `owner` lets a component drop all its listeners at once (UnsubscribeOwner).
    ListenerId Subscribe(Fn fn, const void* owner = nullptr) {
        ListenerId id = ++nextId_;
        listeners_.push_back({id, owner, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void Unsubscribe(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id) Kill(l);
        Compact();
    }
    void UnsubscribeOwner(const void* owner) {
        if (!owner) return;
        for (auto& l : listeners_)
            if (l.owner == owner) Kill(l);
        Compact();
    }
    void Clear() {
        for (auto& l : listeners_) Kill(l);
        Compact();
    }
    bool HasListeners() const {
        for (auto& l : listeners_)
            if (l.id) return true;
        return false;
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l.id ? 1 : 0;
        return n;
    }
    void Raise(Args... args) {
        ++raising_;
        const size_t count = listeners_.size();  // late subscribers wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            if (!listeners_[i].id) continue;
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
        const void* owner;
        std::shared_ptr<Fn> fn;
    };
    void Kill(Listener& l) {
        l.id = 0;
        l.owner = nullptr;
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
