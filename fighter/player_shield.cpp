/*
 * Runs a shield whose points drain with time and fall with damage. Active refills them and
 * switches the object and bubble on; FixedUpdate drains them, shrinks the bubble and breaks the
 * shield below zero. GotDamage only subtracts, so a break caused by damage takes effect at the
 * next fixed step.
 */
#include "fighter/player_shield.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace gameplay {

void PlayerShield::SetShieldSphere(engine::Transform* sphere) {
    sphere_ = sphere ? &sphere->gameObject() : nullptr;
}

engine::Transform* PlayerShield::shieldSphere() const {
    engine::GameObject* obj = sphere_.Get();
    return obj ? &obj->transform() : nullptr;
}

void PlayerShield::ShowBubble(bool show) {
    if (engine::GameObject* obj = sphere_.Get()) obj->SetActive(show);
}

void PlayerShield::Start() {
    isActive_ = false;
    ShowBubble(false);
    gameObject().SetActive(false);
}

void PlayerShield::Active() {
    if (isActive_) return;
    isActive_ = true;
    isShieldBreak_ = false;
    curShieldHP_ = m_ShieldHP;
    gameObject().SetActive(true);
    ShowBubble(true);
    if (engine::Transform* s = shieldSphere()) s->SetLocalScale(glm::vec3(2.f));
}

void PlayerShield::Inactive() {
    if (!isActive_) return;
    isActive_ = false;
    curShieldHP_ = 0.f;
    ShowBubble(false);
    gameObject().SetActive(false);
}

void PlayerShield::GotDamage(float damage) {
    if (!isActive_ || !(damage == damage)) return;  // NaN never drains the bubble
    // 20 damage costs 23.8 points.
    curShieldHP_ -= damage * kAbsorb;
}

void PlayerShield::FixedUpdate() {
    if (!isActive_ || isShieldBreak_) return;
    // 50 points over 2 s lose 0.5 in a 0.02 s step. A time of zero or less breaks the shield at
    // its first step.
    if (m_ShieldTime > 0.f)
        curShieldHP_ -= m_ShieldHP / m_ShieldTime * engine::Time::fixedDeltaTime();
    else
        curShieldHP_ = -1.f;
    if (curShieldHP_ >= 0.f) {
        const float full = m_ShieldHP > 0.f ? m_ShieldHP : 1.f;
        if (engine::Transform* s = shieldSphere())
            s->SetLocalScale(glm::vec3(curShieldHP_ / full * 2.f));
        return;
    }
    // Set before raising, so the break is handled once. Without listeners the shield stays active
    // but broken, and Active does nothing until Inactive is called.
    isShieldBreak_ = true;
    ShowBubble(false);
    if (OnShieldBreak.HasListeners()) {
        OnShieldBreak.Raise();
        Inactive();
    }
}

void PlayerShield::SetColor(const glm::vec4& color) {
    engine::GameObject* obj = sphere_.Get();
    if (!obj) return;
    if (auto* r = obj->GetComponent<engine::MeshRenderer>())
        r->material().SetColor("_Color", color);
}

}  // namespace gameplay
