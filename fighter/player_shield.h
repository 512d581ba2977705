// PlayerShield: a self-contained shield bubble. Raised, it holds m_ShieldHP points that
// drain to 0 in m_ShieldTime seconds and absorb damage at 1.19 points per damage point.
// Nothing in the fighter's damage path consults it; scenes connect it as they like. It
// switches its own object on and off, so it lives on an object of its own (a child of the
// fighter, say), with the bubble below it.
//
//   Active()       raised with full points, bubble scale 2
//   each step      points -= m_ShieldHP / m_ShieldTime * step; bubble scale 2 * points / full
//   points < 0     broken: bubble hidden; with OnShieldBreak listeners raised, then Inactive()
#pragma once
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
}

namespace gameplay {

class PlayerShield final : public engine::Component {
  public:
    float m_ShieldHP = 50.f;           // points when raised
    float m_ShieldTime = 2.f;          // seconds a full shield drains in
    float m_DamageMultiplier = 1.19f;  // declared; absorption uses kAbsorb
    static constexpr float kAbsorb = 1.19f;
    engine::Event<> OnShieldBreak;

    // The visible bubble (a child with a renderer); set by the template.
    void SetShieldSphere(engine::Transform* sphere);
    engine::Transform* shieldSphere() const;

    bool IsActive() const { return isActive_; }
    bool IsShielding() const { return isActive_ && curShieldHP_ > 0.f; }
    bool isBroken() const { return isShieldBreak_; }
    float shieldHP() const { return curShieldHP_; }

    void Active();
    void Inactive();
    void GotDamage(float damage);
    void SetColor(const glm::vec4& color);  // the bubble material's "_Color"

    void Start() override;
    void FixedUpdate() override;

  private:
    void ShowBubble(bool show);

    engine::Handle<engine::GameObject> sphere_;
    bool isActive_ = false;
    float curShieldHP_ = 0.f;
    bool isShieldBreak_ = false;
};

}  // namespace gameplay
