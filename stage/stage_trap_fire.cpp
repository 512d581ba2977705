/*
 * Burns fighters who stand in a vent's volume, in a repeating cycle of off, glow and fire.
 * OnEnable resets the parts and starts the coroutine, which waits for the fight and then changes
 * phase through Set. OnTriggerStay acts only while the volume is enabled and spaces its hits with
 * _prvDmgTime, which is shared by all fighters in this trap.
 */
#include "stage/stage_trap_fire.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "stage/stage_battle.h"
#include "stage/stage_layers.h"
#include "stage/trap_damage.h"

namespace gameplay {
namespace {

// Float clocks: ten 0.02 s steps may sum to a hair under 0.1 s.
constexpr float kTickSlack = 1e-4f;

}  // namespace

void Stage_TrapFire::Awake() {
    if (engine::BoxCollider* c = _collider.Get())
        c->gameObject().SetLayer(stage_layers::kLayerTrap);
}

void Stage_TrapFire::OnEnable() {
    StopAllRoutines();
    // Clears whatever phase the trap was disabled in, so it does not burn while the new cycle
    // waits.
    Set(false, false, false);
    StartRoutine(Cycle());
}

bool Stage_TrapFire::isBurning() const {
    const engine::BoxCollider* c = _collider.Get();
    return c && c->enabled();
}

bool Stage_TrapFire::isWarning() const {
    const engine::GameObject* g = _glow.Get();
    return g && g->activeSelf();
}

void Stage_TrapFire::Set(bool volume, bool glow, bool fire) {
    if (engine::BoxCollider* c = _collider.Get()) c->SetEnabled(volume);
    if (engine::GameObject* g = _glow.Get()) g->SetActive(glow);
    if (engine::GameObject* f = _fire.Get()) f->SetActive(fire);
}

engine::Routine Stage_TrapFire::Cycle() {
    while (!battle_.MayAct(world())) co_await engine::NextFrame();
    for (;;) {
        Set(false, false, false);
        co_await engine::WaitForSeconds(fireDelayTims);
        Set(false, true, false);
        co_await engine::WaitForSeconds(warningTimes);
        Set(true, false, true);
        co_await engine::WaitForSeconds(fireDurations);
    }
}

void Stage_TrapFire::OnTriggerStay(engine::Collider& other) {
    Player* fighter = trap_damage::FighterOf(other);
    const engine::BoxCollider* volume = _collider.Get();
    if (!fighter || !volume || !volume->enabled()) return;
    const float now = trap_damage::Clock();
    if (now - _prvDmgTime < dmgDelayTimes - kTickSlack) return;
    _prvDmgTime = now;
    const glm::vec3 d = other.transform().position() - volume->transform().position();
    // The shove has length 1 at any distance: an offset of (3, 4, 0) becomes (0.6, 0.8, 0). The
    // length check avoids normalizing a zero vector, which would divide by zero.
    if (trap_damage::Hit(*fighter, d, dmg * static_cast<float>(league)) > 0.f &&
        glm::length(d) >= 0.00001f)
        trap_damage::Shove(*fighter, glm::normalize(d));
}

}  // namespace gameplay
