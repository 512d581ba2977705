// PlayerAttackArea: the trigger volume that carries a fighter's attack, on a child object
// of the fighter. Its collider is on only while an attack is live (an idle attack, a dash);
// the first IDamage it meets takes the hit and switches it off. Two dashing fighters that
// meet clash: the stronger charge wins, equal ones cancel out.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace gameplay {

class Player;

class PlayerAttackArea final : public engine::Component {
  public:
    static constexpr int kLayer = 13;  // overlaps fighters (7, 12) and the dummy, not the ground

    // Makes the collider a trigger on a kinematic continuous body, ignores the owner's
    // capsule and remembers the owner. Called by the owner on its first frame.
    void Init(Player& player);
    // On: faces the owner's attack direction and copies its damage, impact and critical.
    void Active();
    void Inactive();
    bool isActive() const;

    Player* player() const { return player_.Get(); }
    float damagePoints() const { return _atkDamagePoint; }
    float impact() const { return _atkImpact; }
    bool critical() const { return _attackCritical; }

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Collider* collider() const;

    engine::Handle<Player> player_;
    float _atkDamagePoint = 0.f;
    float _atkImpact = 0.f;
    bool _attackCritical = false;
    bool _hitOnlyOnP1 = false;  // declared, not used
};

}  // namespace gameplay
