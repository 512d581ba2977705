/*
 * Carries changes to a scene node through its components and subtree. SetActive compares the
 * effective state before and after the change, and only a real difference starts
 * HierarchyActiveChanged, which has the World sync the components and then recurses into children.
 * The Transform must be set before that walk or SetKeptAcrossLoads runs, since both dereference
 * it.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::Warning("[engine] layer " + std::to_string(layer) + " out of range for '" + name_ +
                     "'; use 0..31");
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Under an inactive parent both readings are false, so only the flag changes; it takes effect
    // when the parent's own walk reaches this object.
    const bool before = activeInHierarchy();
    activeSelf_ = active;
    if (before != activeInHierarchy()) HierarchyActiveChanged();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    // Owner and list entry are set before the World is told, so callbacks it runs can already find
    // the component here.
    components_.push_back(std::move(component));
    world_->OnComponentAdded(*c);
}

void GameObject::SetKeptAcrossLoads(bool kept) {
    kept_ = kept;
    for (Transform* child : transform_->children()) child->gameObject().SetKeptAcrossLoads(kept);
}

void GameObject::HierarchyActiveChanged() {
    const bool active = activeInHierarchy();
    // Components may add children or components while notified: index loops.
    for (size_t i = 0; i < components_.size(); ++i) world_->SyncComponentState(*components_[i]);
    if (!active) world_->routines().StopForObject(*this);
    // Walked over a copy (notified children may re-parent), on the stack when it is small.
    const std::vector<Transform*>& children = transform_->children();
    constexpr size_t kOnStack = 16;
    std::array<Transform*, kOnStack> small;
    std::vector<Transform*> large;
    Transform* const* kids = small.data();
    // Fixed before any child is notified: 16 children fit on the stack, 17 go to the heap.
    const size_t count = children.size();
    if (count <= kOnStack) {
        std::copy(children.begin(), children.end(), small.begin());
    } else {
        large = children;
        kids = large.data();
    }
    // A child switched off itself was inactive before and stays so, as does its subtree.
    for (size_t i = 0; i < count; ++i)
        if (kids[i]->gameObject().activeSelf_) kids[i]->gameObject().HierarchyActiveChanged();
}

}  // namespace engine
