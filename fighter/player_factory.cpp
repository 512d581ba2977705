/*
 * Assembles a fighter in code: a root object with body, capsule and state, a child carrying the
 * attack volume, and the Player component last. PlayerTemplate wraps the same build in a callable.
 */
#include "fighter/player_factory.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "fighter/player.h"
#include "fighter/player_attack_area.h"
#include "fighter/player_state.h"

namespace gameplay {

Player& CreatePlayer(engine::World& world, const PlayerDef& def) {
    engine::GameObject& obj = world.CreateObject(def.name);
    obj.SetTag(Player::kTagPlayer);
    obj.SetLayer(Player::layer_player);
    obj.transform().SetPosition(def.position);
    // A quarter turn about +y takes forward from +z to +x.
    obj.transform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));

    auto& body = obj.AddComponent<engine::Rigidbody>();
    body.SetDrag(def.drag);
    // On the x/y plane and upright; facing turns go through the Transform.
    body.SetConstraints(engine::RigidbodyConstraints::FreezePositionZ |
                        engine::RigidbodyConstraints::FreezeRotation);
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    auto& capsule = obj.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(def.capsuleRadius);
    capsule.SetHeight(def.capsuleHeight);
    // The origin is at the feet, so a height of 1.6 puts the centre at 0.8.
    capsule.SetCenter(glm::vec3(0.f, def.capsuleHeight * 0.5f, 0.f));
    capsule.material().friction = 0.4f;
    capsule.material().bounciness = 0.f;
    obj.AddComponent<PlayerState>();

    engine::GameObject& area = world.CreateObject("attack area", &obj.transform());
    area.transform().SetLocalPosition(glm::vec3(0.f, def.capsuleHeight * 0.5f, 0.f));
    auto& box = area.AddComponent<engine::BoxCollider>();
    box.SetSize(def.attackAreaSize);
    // The offset sits in the collider, not in the child's position, so rotating the child swings
    // the box around the fighter's centre. By default it spans -0.1 to 0.9 along forward, past the
    // 0.4 capsule radius.
    box.SetCenter(glm::vec3(0.f, 0.f, def.attackAreaAhead));
    box.SetIsTrigger(true);
    auto& areaBody = area.AddComponent<engine::Rigidbody>();
    areaBody.SetIsKinematic(true);
    areaBody.SetUseGravity(false);
    areaBody.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    area.AddComponent<PlayerAttackArea>();

    // Added last, so the state, body, capsule and attack area already exist when Player is
    // attached.
    return obj.AddComponent<Player>();
}

engine::ObjectTemplate PlayerTemplate(PlayerDef def) {
    // Captures def by value, so the template does not depend on the caller's copy.
    return [def](engine::World& world) -> engine::GameObject& {
        return CreatePlayer(world, def).gameObject();
    };
}

}  // namespace gameplay
