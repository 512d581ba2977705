/*
 * Keeps position, rotation and scale relative to the parent and works out world values on demand
 * by recursing up the parent chain. Nothing is cached, so a change to an ancestor shows at the
 * next read, and each read costs one step per level. World setters convert through the current
 * parent back into local values. Relinking edits both the parent pointer and the parents' child
 * lists, whose order is the sibling order.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"

namespace engine {

void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = glm::quat(glm::radians(d));
}
// Only the quaternion is stored, so this may give another triple for the same rotation: y comes
// from an arcsine, so 120 degrees set there does not read back as 120.
glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

glm::mat4 Transform::localToWorld() const {
    // Applied right to left: scale, then rotate, then translate.
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::toMat4(localRotation_) *
                      glm::scale(glm::mat4(1.f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}
void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}
void Transform::SetRotation(const glm::quat& r) {
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * r : r;
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(glm::quat(glm::radians(d)));
}
glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}
void Transform::Rotate(const glm::vec3& d) {
    // Multiplying on the right turns about the object's own axes, not the parent's.
    localRotation_ = localRotation_ * glm::quat(glm::radians(d));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.f));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    const bool wasActive = gameObject().activeInHierarchy();
    // World values must be read before the relink, since they are computed through parent_.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.f);
        localScale_ = ws / glm::max(ps, glm::vec3(1e-6f));
    }
    // Kept-across-loads status follows the root.
    gameObject().SetKeptAcrossLoads(root().gameObject().keptAcrossLoads());
    // Compared with the state before the move, so a move that leaves the active state unchanged
    // notifies nobody.
    if (wasActive != gameObject().activeInHierarchy()) gameObject().HierarchyActiveChanged();
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    const auto it = std::find(kids.begin(), kids.end(), this);
    // Moves this one to the front and keeps the others in order: [a, b, this, c] becomes [this, a,
    // b, c].
    if (it != kids.end()) std::rotate(kids.begin(), it, it + 1);
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    const auto it = std::find(kids.begin(), kids.end(), this);
    if (it != kids.end()) std::rotate(it, it + 1, kids.end());
}

Transform* Transform::Find(std::string_view childName) const {
    // Direct children only; the first in sibling order wins when names repeat.
    for (Transform* c : children_)
        if (c->gameObject().name() == childName) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at itself, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace engine
