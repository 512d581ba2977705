// PlayerDummy: the lobby's training dummy. Takes hits like a fighter: every hit adds its
// damage, and the dummy spins away from the hit the harder the more damage it has taken;
// two seconds (scaled) after the last hit the damage is forgotten.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "fighter/damage.h"

namespace engine {
class Rigidbody;
class World;
}  // namespace engine

namespace gameplay {

class PlayerDummy final : public engine::Component, public IDamage {
  public:
    static constexpr float kResetDelay = 2.f;

    // A ready dummy centred at `position`: a padded sack with a target on a pivot that
    // spins about the depth axis (no gravity, held in place), built from meshes.
    static PlayerDummy& Create(engine::World& world, const glm::vec3& position);

    float _totalDmgTaken = 0.f;
    float blowPow = 0.f;   // knock power of the last hit
    float weight() const;  // StatManager::base_weight x 5

    float GotDamage(glm::vec3 attackDir, float atkDmgPoint, float impactPoint,
                    bool critical) override;
    engine::Transform& damageTransform() override { return transform(); }
    void ResetStats() { _totalDmgTaken = 0.f; }

    void Start() override;

  private:
    engine::Routine ResetLater();
    engine::Handle<engine::Rigidbody> _rigid;
    engine::RoutineId reset_ = 0;
};

}  // namespace gameplay
