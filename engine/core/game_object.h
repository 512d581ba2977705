// GameObject: a named node of the scene with a Transform and components. Objects are
// created and owned by the World (the object store's owner); game code holds raw pointers
// only for the current frame and Handle<> across frames.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; out-of-range values are refused with a warning

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }

    // Scene membership: objects belong to the scene active when they were created, unless
    // kept across loads (set on the root; children follow their root).
    int scene() const { return scene_; }
    bool keptAcrossLoads() const { return kept_; }
    bool destroyPending() const { return destroyPending_; }

    // Components ---------------------------------------------------------------
    // Adds at once; Awake and OnEnable run now when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth-first; includeInactive also visits inactive ones.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    void SetKeptAcrossLoads(bool kept);
    void HierarchyActiveChanged();  // runs Awake/OnEnable/OnDisable down the tree

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool kept_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;  // callbacks done; freed at the end of the destroy batch
    int scene_ = -1;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
