// Every game object and component is an Object registered in the engine's object store
// under a small value id with a generation counter (Box2D style). A stale id resolves to
// nothing, so weak references never dangle. A zero generation means "none".
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    uint32_t store = 0;  // which engine's store issued it: handles never cross engines
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    ObjectId id() const { return id_; }

  private:
    friend class ObjectStore;
    ObjectId id_;
};

// The object store: owns nothing, maps ids to live objects. Objects register on creation
// and unregister on destruction; slots are reused with a bumped generation.
class ObjectStore {
  public:
    ObjectId Register(Object* object);
    void Unregister(Object* object);
    // A new id for a registered object: handles to the old one read empty (a pooled object
    // put away reads as gone).
    void Reissue(Object* object);
    Object* Resolve(ObjectId id) const;
    size_t LiveCount() const { return live_; }

    // The store of the live engine (null outside an engine's lifetime).
    ObjectStore();
    static ObjectStore* Current();
    static void SetCurrent(ObjectStore* store);

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    uint32_t serial_;
};

// Weak handle: reads as empty once the object it names has been destroyed.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* object) : id_(object ? object->id() : ObjectId{}) {}  // NOLINT: implicit by design
    T* Get() const {
        ObjectStore* store = ObjectStore::Current();
        if (!id_ || !store) return nullptr;
        return static_cast<T*>(store->Resolve(id_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

  private:
    ObjectId id_;
};

}  // namespace engine
