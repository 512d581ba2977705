// Transform: position, rotation and scale relative to the parent, and the hierarchy.
// Every GameObject has exactly one, created with it. Units are metres and radians.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Transform final : public Component {
  public:
    // Local space --------------------------------------------------------------
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const glm::quat& r) { localRotation_ = r; }
    void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;  // degrees

    // World space --------------------------------------------------------------
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;  // degrees
    glm::mat4 localToWorld() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const glm::vec3& degrees);  // about local axes
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Hierarchy ----------------------------------------------------------------
    Transform* parent() const { return parent_; }
    // keepWorld: the object stays where it is in the world (local values are recomputed).
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Transform* Find(std::string_view childName) const;  // direct children by name
    // Moves this object to the start or end of its parent's children: first is drawn
    // first (under its siblings), last on top.
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    Transform& root();

  private:
    friend class World;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
