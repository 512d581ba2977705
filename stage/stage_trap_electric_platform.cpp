/*
 * Lays a timed trigger over the parent platform's box and hurts fighters who stay in it. OnEnable
 * switches everything off and restarts the coroutine, Start fits the volume and effects to the
 * platform, and the coroutine changes phase through Set. The collider's enabled flag is the record
 * of being live, which OnTriggerStay checks before dealing damage.
 */
#include "stage/stage_trap_electric_platform.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "stage/stage_battle.h"
#include "stage/stage_layers.h"
#include "stage/stage_platform.h"
#include "stage/trap_damage.h"

namespace gameplay {
namespace {

// Without this slack, a float clock reading a hair under the delay would push the tick to the next
// physics step.
constexpr float kTickSlack = 1e-4f;

}  // namespace

void Stage_TrapElectricPlatform::Awake() {
    gameObject().SetLayer(stage_layers::kLayerTrap);
    if (!_boxCollider) {
        auto& box = gameObject().AddComponent<engine::BoxCollider>();
        box.SetIsTrigger(true);
        _boxCollider = &box;
    }
}

void Stage_TrapElectricPlatform::OnEnable() {
    // Stopping first ensures that enabling the trap again does not leave two cycles switching the
    // same parts.
    StopAllRoutines();
    Set(false, false, false);
    StartRoutine(Cycle());
}

void Stage_TrapElectricPlatform::Start() {
    engine::Transform* parent = transform().parent();
    StagePlatform* platform = parent ? parent->gameObject().GetComponent<StagePlatform>() : nullptr;
    _platform = platform;
    engine::BoxCollider* box = _boxCollider.Get();
    const engine::BoxCollider* platformBox = platform ? platform->boxCollider() : nullptr;
    if (!box || !platformBox) return;
    transform().SetLocalPosition(platformBox->center());
    box->SetCenter(glm::vec3(0.f));
    // A platform box of 2.8 x 0.6 x 3 gives 3.08 x 0.66 x 3.3. The trigger thus rises 0.03 above
    // the solid top and reaches a fighter standing there.
    box->SetSize(platformBox->size() * kVolumeScale);
    box->SetIsTrigger(true);
    // The effects wrap the platform they electrify.
    if (engine::GameObject* f = _fire.Get()) f->transform().SetLocalScale(box->size());
    if (engine::GameObject* w = _warning.Get())
        w->transform().SetLocalScale(platformBox->size() * 1.04f);
}

bool Stage_TrapElectricPlatform::isLive() const {
    const engine::BoxCollider* c = _boxCollider.Get();
    return c && c->enabled();
}

bool Stage_TrapElectricPlatform::isWarning() const {
    const engine::GameObject* w = _warning.Get();
    return w && w->activeSelf();
}

void Stage_TrapElectricPlatform::Set(bool volume, bool effect, bool warning) {
    if (engine::BoxCollider* c = _boxCollider.Get()) c->SetEnabled(volume);
    if (engine::GameObject* f = _fire.Get()) f->SetActive(effect);
    if (engine::GameObject* w = _warning.Get()) w->SetActive(warning);
}

engine::Routine Stage_TrapElectricPlatform::Cycle() {
    while (!battle_.MayAct(world())) co_await engine::NextFrame();
    for (;;) {
        Set(false, false, false);
        co_await engine::WaitForSeconds(fireDelayTims);
        Set(false, false, true);
        co_await engine::WaitForSeconds(warningTimes);
        Set(true, true, false);
        co_await engine::WaitForSeconds(fireDurations);
    }
}

void Stage_TrapElectricPlatform::OnTriggerStay(engine::Collider& other) {
    Player* fighter = trap_damage::FighterOf(other);
    if (!fighter || !isLive()) return;
    const float now = trap_damage::Clock();
    if (now - _prvDmgTime < dmgDelayTimes - kTickSlack) return;
    // Stamped before the hit, so one that deals nothing still uses up the tick.
    _prvDmgTime = now;
    const glm::vec3 d = other.transform().position() - transform().position();
    // With dmg 5 and league 3 the hit asks for 15.
    if (trap_damage::Hit(*fighter, d, dmg * static_cast<float>(league)) > 0.f)
        trap_damage::Shove(*fighter, d);
}

}  // namespace gameplay
