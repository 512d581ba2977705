// What a collision callback receives (Component::OnCollisionEnter/Stay/Exit).
// Transient: valid during the callback only; keep Handles, not pointers, across frames.
#pragma once
#include <array>
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    glm::vec3 point{0.f};    // world position, midway between the two surfaces
    glm::vec3 normal{0.f};   // unit, pointing from the other collider towards this one
    float separation = 0.f;  // metres; negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;    // the other collider (never null)
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null when it is static
    // Velocity of the other body relative to this one just before the step, m/s.
    glm::vec3 relativeVelocity{0.f};
    // Total impulse the step applied to this side of the contact, N·s (zero for Exit).
    glm::vec3 impulse{0.f};
    int contactCount = 0;  // 0 on Exit
    std::array<ContactPoint, kMaxContacts> contacts{};

    GameObject& gameObject() const;  // the other collider's object
};

}  // namespace engine
