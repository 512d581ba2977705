#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

World::World() = default;

World::~World() {
    DestroyAll();
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    if (ObjectStore* store = ObjectStore::Current()) store->Register(&ref);
    ref.scene_ = currentScene_;
    objects_.push_back(std::move(object));
    ref.AddComponent<Transform>();
    ref.transform_ = ref.GetComponent<Transform>();
    if (parent) ref.transform_->SetParent(parent, false);
    return ref;
}

GameObject& World::Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    GameObject& object = tmpl(*this);
    if (parent) object.transform().SetParent(parent, false);
    return object;
}

void World::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    MarkDestroy(object);
    pendingObjects_.push_back(&object);
}

void World::MarkDestroy(GameObject& object) {
    object.destroyPending_ = true;
    for (auto& c : object.components_) c->destroyPending_ = true;
    for (Transform* child : object.transform().children()) MarkDestroy(child->gameObject());
}

void World::Destroy(Component& component) {
    if (component.destroyPending_) return;
    if (dynamic_cast<Transform*>(&component)) {
        log::Warning("[engine] a Transform cannot be destroyed; destroy '" +
                     component.gameObject().name() + "' instead");
        return;
    }
    pendingComponents_.push_back(&component);
    component.destroyPending_ = true;
}

void World::DontDestroyOnLoad(GameObject& object) {
    object.transform().root().gameObject().SetKeptAcrossLoads(true);
}

void World::Reissue(GameObject& object) {
    ObjectStore* store = ObjectStore::Current();
    if (!store) return;
    store->Reissue(&object);
    for (auto& c : object.components_) store->Reissue(c.get());
    for (Transform* child : object.transform().children()) Reissue(child->gameObject());
}

void World::Restart(GameObject& object) {
    for (auto& c : object.components_) {
        if (!c->started_ || c->destroyPending_) continue;
        c->started_ = false;
        unstarted_.push_back(c.get());
        startsPending_ = true;  // else the start pass skips it and it never updates again
    }
}

GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyPending_ && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyPending_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void World::OnComponentAdded(Component& c) {
    if (ObjectStore* store = ObjectStore::Current()) store->Register(&c);
    components_.push_back(&c);
    fixedUpdaters_.push_back(&c);
    updaters_.push_back(&c);
    lateUpdaters_.push_back(&c);
    unstarted_.push_back(&c);
    startsPending_ = true;
    SyncComponentState(c);
}

void World::SyncComponentState(Component& c) {
    GameObject& go = c.gameObject();
    const bool active = go.activeInHierarchy() && !go.destroyPending_;
    if (active && !c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    const bool want = active && c.enabled_ && !c.destroyPending_;
    if (want && !c.enableNotified_) {
        c.enableNotified_ = true;
        if (!c.started_) startsPending_ = true;
        c.OnEnable();
    } else if (!want && c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
}

// Phases walk by index over the count at entry: components added meanwhile wait for the
// next phase, and destroyed ones stay in the list (flagged) until the end of the frame.
#define DASHFALL_WALK(body)                                            \
    const size_t count = components_.size();                           \
    for (size_t i = 0; i < count; ++i) {                               \
        Component* c = components_[i];                                 \
        if (!c || c->destroyPending_ || !c->enableNotified_) continue; \
        body;                                                          \
    }

void World::RunStarts() {
    // Only components that have not started are walked; Start may add more, which get
    // theirs in the same pass. Those still disabled or inactive wait in the list.
    // Those left waiting by the last pass can only become ready by being added or enabled
    // since; until then the pass is skipped (a stage keeps many objects inactive).
    if (unstarted_.empty() || !startsPending_) return;
    startsPending_ = false;  // set again by what the Starts below add or enable
    bool startedAny = false;
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (!c || c->destroyPending_ || !c->enableNotified_) continue;
        unstarted_[i] = nullptr;
        startedAny = true;
        c->started_ = true;
        c->Start();
    }
    if (startedAny) std::erase(unstarted_, nullptr);
}

// A phase walk over its own list. A component whose callback turned out to be the empty
// one leaves the list (its slot is cleared now, the list compacted at the next sweep).
#define DASHFALL_PHASE_WALK(list, idleBit, call)                       \
    const size_t count = list.size();                                  \
    for (size_t i = 0; i < count; ++i) {                               \
        Component* c = list[i];                                        \
        if (!c || c->destroyPending_ || !c->enableNotified_) continue; \
        if (!c->started_) continue;                                    \
        c->call();                                                     \
        if (c->idlePhases_ & Component::idleBit) {                     \
            list[i] = nullptr;                                         \
            needsCompact_ = true;                                      \
        }                                                              \
    }

void World::RunFixedUpdate() {
    DASHFALL_PHASE_WALK(fixedUpdaters_, kIdleFixedUpdate, FixedUpdate)
}
void World::RunUpdate() {
    DASHFALL_PHASE_WALK(updaters_, kIdleUpdate, Update)
}
void World::RunLateUpdate() {
    DASHFALL_PHASE_WALK(lateUpdaters_, kIdleLateUpdate, LateUpdate)
}

void World::SendApplicationPause(bool paused) {
    DASHFALL_WALK(c->OnApplicationPause(paused))
}

#undef DASHFALL_PHASE_WALK
#undef DASHFALL_WALK

namespace {
// The object (or component) leaves the store now, so handles to it read empty for the
// rest of the batch, as if it were already freed.
void Unregister(Object& o) {
    if (ObjectStore* store = ObjectStore::Current()) store->Unregister(&o);
}
}  // namespace

void World::DestroyComponentNow(Component& c) {
    routines_.StopForComponent(c);
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    Forget(&c);
    auto& list = c.gameObject().components_;
    auto owned = std::find_if(list.begin(), list.end(), [&c](auto& p) { return p.get() == &c; });
    if (owned != list.end()) {
        destroyedComponents_.push_back(std::move(*owned));
        list.erase(owned);
    }
    Unregister(c);
}

void World::DestroyNow(GameObject& object, bool parentGoing) {
    object.destroyPending_ = true;
    // Children first, then this object's components in reverse order of addition.
    auto kids = object.transform().children();
    for (Transform* child : kids) DestroyNow(child->gameObject(), true);
    // One pass instead of each child erasing itself (quadratic in wide trees).
    std::erase_if(object.transform().children_,
                  [](Transform* t) { return t->gameObject().destroyed_; });
    for (auto& c : object.components_) {
        c->destroyPending_ = true;
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
        }
    }
    for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it) {
        Component* c = it->get();
        if (c->awoken_) c->OnDestroy();
        Forget(c);
    }
    if (Transform* parent = object.transform().parent(); parent && !parentGoing)
        std::erase(parent->children_, &object.transform());
    for (Transform* child : object.transform().children_) child->parent_ = nullptr;
    object.transform().children_.clear();
    object.destroyed_ = true;
    // Components before their object, so that handles to them die first.
    for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it)
        Unregister(**it);
    Unregister(object);
    destroyedObjects_.push_back(&object);
}

void World::FlushDestroys() {
    // OnDestroy may ask for more destroys: keep flushing until nothing is pending.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        routines_.StopForDestroyPending();
        // Swapped with kept lists, so that every list keeps its room for the next batch.
        std::vector<Component*>& comps = flushComponents_;
        comps.swap(pendingComponents_);
        for (Component* c : comps) {
            // Skip components whose object is going too (handled with the object).
            if (!c->gameObject().destroyPending_ && !c->destroyed_) DestroyComponentNow(*c);
        }
        comps.clear();
        std::vector<GameObject*>& objs = flushObjects_;
        objs.swap(pendingObjects_);
        // Objects destroyed with an earlier one's tree stay allocated until Sweep.
        for (GameObject* o : objs)
            if (!o->destroyed_) DestroyNow(*o);
        objs.clear();
    }
    Sweep();
}

void World::Forget(Component* c) {
    c->destroyed_ = true;
    needsCompact_ = true;
}

void World::Compact() {
    if (!needsCompact_) return;
    auto gone = [](Component* c) { return !c || c->destroyed_; };
    std::erase_if(components_, gone);
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    std::erase_if(unstarted_, gone);
    needsCompact_ = false;
}

void World::Sweep() {
    Compact();  // the lists read the flags: before anything is freed
    if (destroyedObjects_.empty() && destroyedComponents_.empty()) return;
    // Release the dead objects from objects_ in one stable pass; destroyedObjects_ holds
    // them (children first) until they are freed below.
    std::erase_if(objects_, [](std::unique_ptr<GameObject>& p) {
        if (!p->destroyed_) return false;
        (void)p.release();
        return true;
    });
    std::vector<std::unique_ptr<Component>>& components = sweepComponents_;
    components.swap(destroyedComponents_);
    components.clear();
    std::vector<GameObject*>& objects = sweepObjects_;
    objects.swap(destroyedObjects_);
    for (GameObject* o : objects) {
        std::unique_ptr<GameObject> dying(o);
        while (!dying->components_.empty()) dying->components_.pop_back();
    }
    objects.clear();
}

void World::DestroySceneObjects() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->kept_ && !o->transform().parent()) roots.push_back(o.get());
    for (GameObject* o : roots) MarkDestroy(*o);
    routines_.StopForDestroyPending();
    for (GameObject* o : roots)
        if (!o->destroyed_) DestroyNow(*o);
    FlushDestroys();
}

void World::DestroyAll() {
    while (!objects_.empty()) {
        // By index: OnDestroy may create objects (they go in the next round).
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            if (o->destroyed_ || o->transform().parent()) continue;
            MarkDestroy(*o);
        }
        routines_.StopForDestroyPending();
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            if (o->destroyed_ || o->transform().parent()) continue;
            if (!o->destroyPending_) MarkDestroy(*o);
            DestroyNow(*o);
        }
        Sweep();
    }
    pendingObjects_.clear();
    pendingComponents_.clear();
    Compact();
    routines_.StopAll();
}

}  // namespace engine
