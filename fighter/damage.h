// IDamage: anything an attack can land on (a fighter, the training dummy). A component
// implements it alongside engine::Component; attack code finds it on the object it hits
// with GetComponent<IDamage>() / GetComponentInParent<IDamage>().
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/event.h"

namespace engine {
class Transform;
}

namespace gameplay {

class IDamage {
  public:
    virtual ~IDamage() = default;

    // One hit. attackDir: world direction (any length; zero or non-finite is taken as no
    // direction); atkPoint: damage points; atkImpact: knock-back impact. Returns the damage
    // actually taken, 0 when the hit was ignored.
    virtual float GotDamage(glm::vec3 attackDir, float atkPoint, float atkImpact,
                            bool isCritical) = 0;
    // The hit object's transform (its world position is the hit position).
    virtual engine::Transform& damageTransform() = 0;

    // Raised by every implementer once per accepted hit, after applying it:
    // (victim position, damage, critical). The battle camera and damage numbers listen.
    static inline engine::Event<glm::vec3, float, bool> onGotDamage;
};

}  // namespace gameplay
