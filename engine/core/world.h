// World: owns every GameObject (and through them every component) and runs the
// per-frame callbacks. The tree is never changed under a walk: destroys are deferred to
// the end of the frame; objects added during a walk are first called in the next phase.
// A batch of destroys (the end of a frame, a scene unload) costs time linear in the
// objects it touches: each destroyed object leaves the object store at once (handles to
// it read empty), and the lists are swept once when the batch is over.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

// An object template: a factory that builds a fresh copy of an object tree.
using ObjectTemplate = std::function<GameObject&(World&)>;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creation and destruction -------------------------------------------------
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Builds the template and places it under `parent` (if any).
    GameObject& Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // The object (and its tree) survives single-scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Pooling ------------------------------------------------------------------
    // New ids for the object, its components and its children: handles to them read empty,
    // as if the object had been destroyed (for an object put back in a pool).
    void Reissue(GameObject& object);
    // The object's components run Start again before their next update, as if just added
    // (for an object taken out of a pool).
    void Restart(GameObject& object);

    // Queries ------------------------------------------------------------------
    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c);
                t && !c->destroyPending_ &&
                (includeInactive || c->gameObject().activeInHierarchy()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c);
                t && !c->destroyPending_ &&
                (includeInactive || c->gameObject().activeInHierarchy()))
                out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t componentCount() const { return components_.size(); }

    // Frame phases (called by the Engine) ----------------------------------------
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void SendApplicationPause(bool paused);
    void FlushDestroys();
    // Destroys every object not kept across loads, at once (scene change).
    void DestroySceneObjects();
    void DestroyAll();
    void SetCurrentScene(int sceneIndex) { currentScene_ = sceneIndex; }

    RoutineScheduler& routines() { return routines_; }

  private:
    friend class GameObject;
    friend class Component;
    void OnComponentAdded(Component& c);
    void SyncComponentState(Component& c);
    void MarkDestroy(GameObject& object);
    // `parentGoing`: the parent is in the same batch and drops its children list itself.
    void DestroyNow(GameObject& object, bool parentGoing = false);
    void DestroyComponentNow(Component& c);
    void Forget(Component* c);  // a dying component leaves the walks (swept later)
    void Compact();
    // Drops destroyed objects and components from the lists and frees them, in the order
    // they were destroyed.
    void Sweep();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // in creation order
    // What each phase walks: components_ less those found not to use that phase (same order).
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> unstarted_;  // not yet started, in creation order
    bool startsPending_ = false;  // one of unstarted_ was added or enabled since the last pass
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    std::vector<GameObject*> destroyedObjects_;                    // still in objects_ until Sweep
    std::vector<std::unique_ptr<Component>> destroyedComponents_;  // single-component destroys
    // FlushDestroys' and Sweep's own lists, swapped with the ones above.
    std::vector<Component*> flushComponents_;
    std::vector<GameObject*> flushObjects_;
    std::vector<std::unique_ptr<Component>> sweepComponents_;
    std::vector<GameObject*> sweepObjects_;
    bool needsCompact_ = false;
    int currentScene_ = -1;
    RoutineScheduler routines_;
};

}  // namespace engine
