// PlayerAttackArea: the trigger volume that carries a fighter's attack, on a child object
// of the fighter. It is on only while an attack is live (an idle attack, a dash); the first
// IDamage it meets takes the hit and switches it off. Two dashing fighters that meet clash:
// the stronger charge wins, equal ones cancel out.
//
// The trigger stays in the physics world and "on" is a flag: taking a collider out and back
// rebuilds its body, which would allocate on every dash. It sits on the layer the default
// ray test leaves out, so fronts tests never see it, and an attack switched on while the
// volume already overlaps a target lands on the next physics step (trigger stay).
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
    static constexpr int kLayer = 2;  // ignored by default ray tests; overlaps fighters and dummies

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
    void OnTriggerStay(engine::Collider& other) override;

  private:
    engine::Collider* collider() const;

    void Hit(engine::Collider& other);

    engine::Handle<Player> player_;
    bool live_ = false;
    float _atkDamagePoint = 0.f;
    float _atkImpact = 0.f;
    bool _attackCritical = false;
    bool _hitOnlyOnP1 = false;  // declared, not used
};

}  // namespace gameplay
