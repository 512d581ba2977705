/*
 * Turns trigger contacts into damage. Init binds the volume to its owner, Active copies the
 * owner's attack and arms it, and both trigger callbacks feed Hit, which settles the contact and
 * disarms the volume through Inactive. Contacts reported after a settled hit are ignored until the
 * next Active.
 */
#include "fighter/player_attack_area.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/player_state.h"

namespace gameplay {

namespace {

// The hit target on the object of `other` (or of the body it is joined into); the area
// object of another fighter has its own body, so two areas never hit each other.
IDamage* DamageTargetOf(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    for (const auto& c : obj.components())
        if (auto* d = dynamic_cast<IDamage*>(c.get())) return d;
    // The body's object is searched only when it differs from the collider's own, which the loop
    // above has already covered.
    if (engine::Rigidbody* body = other.attachedRigidbody(); body && &body->gameObject() != &obj)
        for (const auto& c : body->gameObject().components())
            if (auto* d = dynamic_cast<IDamage*>(c.get())) return d;
    return nullptr;
}

}  // namespace

engine::Collider* PlayerAttackArea::collider() const {
    return gameObject().GetComponent<engine::Collider>();
}

void PlayerAttackArea::Init(Player& player) {
    player_ = &player;
    gameObject().SetTag(Player::kTagAttackArea);
    gameObject().SetLayer(kLayer);
    engine::Collider* col = collider();
    if (!col) return;
    col->SetIsTrigger(true);
    engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>();
    // Reuses a body the object already has, such as the one CreatePlayer adds.
    if (!body) body = &gameObject().AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    // The volume overlaps the fighter that carries it, so without this the owner's capsule would
    // keep raising trigger callbacks here.
    engine::Physics::IgnoreCollision(*col, player.capsuleCollider());
}

void PlayerAttackArea::Active() {
    Player* owner = player_.Get();
    engine::Collider* col = collider();
    if (!owner || !col) return;
    const PlayerState::AttackInfo info = owner->state().GetAttackInfo();
    const glm::vec3 d = info.direction;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero or non-finite direction keeps the previous rotation instead of being divided by its
    // length; the attack values are still copied and the volume still goes live.
    if (std::isfinite(len) && len > 0.00001f) {
        const glm::vec3 f = d / len;
        // Turn +z onto f: yaw about y towards x, then pitch towards y.
        const float yaw = std::atan2(f.x, f.z);
        // A positive turn about +x tips +z towards -y, hence the minus. For f = (0, 1, 0) yaw is 0
        // and pitch is -90 degrees, so forward becomes +y. The clamp keeps rounding just past 1
        // from giving NaN.
        const float pitch = -std::asin(std::clamp(f.y, -1.f, 1.f));
        transform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) *
                                glm::angleAxis(pitch, glm::vec3(1, 0, 0)));
    }
    _atkDamagePoint = info.damagePoints;
    _atkImpact = info.impact;
    _attackCritical = info.critical;
    col->SetEnabled(true);
    live_ = true;
}

void PlayerAttackArea::Inactive() {
    live_ = false;
}

bool PlayerAttackArea::isActive() const {
    return live_;
}

void PlayerAttackArea::OnTriggerEnter(engine::Collider& other) {
    Hit(other);
}

void PlayerAttackArea::OnTriggerStay(engine::Collider& other) {
    Hit(other);
}

void PlayerAttackArea::Hit(engine::Collider& other) {
    Player* owner = player_.Get();
    if (!owner || !live_) return;
    IDamage* target = DamageTargetOf(other);
    if (!target || target == owner) return;

    if (other.gameObject().CompareTag(Player::kTagPlayer)) {
        Player* rival = dynamic_cast<Player*>(target);
        if (rival && rival->IsDashing()) {
            // 0 is a tie and 2 is the rival's win; other results fall through to the ordinary hit
            // below.
            const int result = PlayerState::CompareAttackInfo(owner->state().GetAttackInfo(),
                                                              rival->state().GetAttackInfo());
            if (result == 0) {
                // Both centres are read before either callback, so whatever the first one does
                // cannot alter the point given to the second.
                const glm::vec3 ownerCentre = owner->center();
                const glm::vec3 rivalCentre = rival->center();
                owner->OnAttackHitTarget(0.f, rivalCentre);
                rival->OnAttackHitTarget(0.f, ownerCentre);
                PlayerEvent::AttackCrash.Raise();
                Inactive();
                return;
            }
            if (result == 2) {
                const PlayerState::AttackInfo theirs = rival->state().GetAttackInfo();
                const float taken = owner->GotDamage(theirs.direction, theirs.damagePoints,
                                                     theirs.impact, theirs.critical);
                rival->OnAttackHitTarget(taken, owner->center());
                Inactive();
                return;
            }
        }
    }
    // Read before GotDamage, so the reported point is where the target was when struck, even if
    // the blow moves it.
    const glm::vec3 targetCentre = other.bounds().center;
    const float dealt =
        target->GotDamage(transform().forward(), _atkDamagePoint, _atkImpact, _attackCritical);
    owner->OnAttackHitTarget(dealt, targetCentre);
    Inactive();
}

}  // namespace gameplay
