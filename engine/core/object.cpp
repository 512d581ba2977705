/*
 * Issues and checks the ids behind weak handles. Register puts an object in a slot and Unregister
 * frees that slot under a new generation, so Resolve returns null for ids given out earlier. The
 * store does not own the objects; each one's destructor unregisters it from the current store.
 */
#include "engine/core/object.h"

#include "engine/core/check.h"

#include <atomic>

namespace engine {
namespace {
ObjectStore* g_currentStore = nullptr;  // bound by the live Engine for its lifetime
}

Object::~Object() {
    if (id_ && ObjectStore::Current()) ObjectStore::Current()->Unregister(this);
}

ObjectStore::ObjectStore() {
    // Starts at 1, so a default id, whose store is 0, matches no store.
    static std::atomic<uint32_t> nextSerial{1};
    serial_ = nextSerial++;
}

ObjectStore* ObjectStore::Current() {
    return g_currentStore;
}
void ObjectStore::SetCurrent(ObjectStore* store) {
    g_currentStore = store;
}

ObjectId ObjectStore::Register(Object* object) {
    DASHFALL_ASSERT(object && !object->id_, "an object that is not registered yet");
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    object->id_ = {index, slots_[index].generation, serial_};
    ++live_;
    return object->id_;
}

void ObjectStore::Unregister(Object* object) {
    ObjectId id = object->id_;
    if (!id || id.store != serial_ || id.index >= slots_.size()) return;
    Slot& slot = slots_[id.index];
    if (slot.object != object || slot.generation != id.generation) return;
    slot.object = nullptr;
    // Zero means no id, so a wrapped counter skips to 1.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(id.index);
    object->id_ = {};
    --live_;
}

void ObjectStore::Reissue(Object* object) {
    if (!object->id_ || object->id_.store != serial_) return;
    // The freed slot is the first to be reused, so the object keeps its index and only the
    // generation moves, say from 4 to 5.
    Unregister(object);
    Register(object);
}

Object* ObjectStore::Resolve(ObjectId id) const {
    if (!id || id.store != serial_ || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
