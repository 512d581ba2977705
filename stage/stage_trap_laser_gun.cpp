/*
 * Runs the turret as routines alongside a per-frame Update. Start detaches the shot and launches
 * Begin, which waits for the battle and then starts ShotCycle; that loop picks a target, counts
 * the delay down, launches the one shot and waits for its flight to end. Update turns the head and
 * shares _target and _ready with the loop, doing nothing while _ready is false, so the aim stays
 * fixed from launch to the end of the recoil. The shot is reused, so its lifeTimes is both its own
 * countdown and the loop's signal to begin again.
 */
#include "stage/stage_trap_laser_gun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "fighter/player.h"
#include "stage/stage_battle.h"
#include "stage/stage_trap_laser_gun_laser.h"

namespace gameplay {
namespace {

constexpr float kShotLife = 3.f;          // seconds a shot flies
constexpr float kRecoilSpeed = 5.f;       // the head eases back in 1/5 s
constexpr float kFlatUp = 1e-4f;          // |up.y| below this: a turret on its side
const glm::vec3 kAimLift{0.f, 1.f, 0.f};  // aim at the fighter's chest, not its feet

void SetForward(engine::Transform& t, const glm::vec3& dir) {
    // A direction with no length cannot be normalized, so the old rotation stays.
    if (glm::length(dir) < 1e-5f) return;
    t.SetRotation(glm::rotation(glm::vec3(0.f, 0.f, 1.f), glm::normalize(dir)));
}

}  // namespace

void Stage_TrapLaserGun::Start() {
    _ready = false;
    if (engine::GameObject* fx = _effCharging.Get()) fx->SetActive(false);
    if (Stage_TrapLaserGun_Laser* laser = _laser.Get()) {
        laser->gameObject().SetActive(false);
        laser->transform().SetParent(nullptr, true);  // the shot flies in world space
    }
    const glm::vec3 up = transform().up();
    char line[96];
    std::snprintf(line, sizeof line, "up  %g %g %g", up.x, up.y, up.z);
    engine::log::Info(line);
    // glm::quat takes w first, so this is the identity: a turret pointing down drops its base's
    // local rotation.
    if (up.y < 0.f)
        if (engine::Transform* base = _base.Get()) base->SetLocalRotation(glm::quat(1, 0, 0, 0));
    StartRoutine(Begin());
}

void Stage_TrapLaserGun::OnDestroy() {
    // The shot left the turret's tree to fly in world space: it goes with the turret.
    if (Stage_TrapLaserGun_Laser* laser = _laser.Get()) world().Destroy(laser->gameObject());
}

engine::Routine Stage_TrapLaserGun::Begin() {
    co_await engine::WaitForSeconds(1.f);
    while (!battle_.MayAct(world())) co_await engine::NextFrame();
    ReadyAndShoot();
}

// Leaves _target as it was when there is no battle or no fighter to pick; ShotCycle then asks
// again on the next frame.
void Stage_TrapLaserGun::FindTarget() {
    StageBattle* battle = battle_.Get(world());
    if (!battle) return;
    if (Player* p = battle->GetRandomFighter()) _target = &p->transform();
}

void Stage_TrapLaserGun::ReadyAndShoot() {
    // A running loop is stopped first, so that two loops never drive the one shot.
    StopRoutine(cycle_);
    cycle_ = StartRoutine(ShotCycle());
}

engine::Routine Stage_TrapLaserGun::ShotCycle() {
    for (;;) {
        _ready = true;
        _target.Reset();
        if (Stage_TrapLaserGun_Laser* laser = _laser.Get()) laser->gameObject().SetActive(false);
        if (engine::GameObject* fx = _effCharging.Get()) fx->SetActive(false);
        float delay = random_->Range(minShootDelay, maxShootDelay);
        // The delay runs on below zero to cover the charge: a draw of 2.5 gives 2.5 s of aiming,
        // then 3 s with the effect on until it reaches -3.
        while (delay > -kChargeSeconds) {
            const engine::Transform* t = _target.Get();
            if (!t || !t->gameObject().activeInHierarchy()) FindTarget();
            delay -= engine::Time::deltaTime();
            if (delay < 0.f)
                if (engine::GameObject* fx = _effCharging.Get()) fx->SetActive(true);
            co_await engine::NextFrame();
        }

        _ready = false;
        if (engine::GameObject* fx = _effCharging.Get()) fx->SetActive(false);
        Stage_TrapLaserGun_Laser* laser = _laser.Get();
        const engine::Transform* muzzle = _shotPosition.Get();
        const engine::Transform* head = _gunHead.Get();
        if (laser && muzzle && head) {
            laser->transform().SetPosition(muzzle->position());
            laser->transform().SetRotation(head->rotation());
            laser->dmg = baseDmg * static_cast<float>(league);
            // Refilled before the shot is switched on, because the wait at the end of the cycle
            // lasts as long as this stays above 0.
            laser->lifeTimes = kShotLife;
            laser->gameObject().SetActive(true);
            ++shotsFired_;
        }
        co_await Recoil();
        _ready = true;
        while (_laser && _laser->lifeTimes > 0.f) co_await engine::NextFrame();
    }
}

engine::Routine Stage_TrapLaserGun::Recoil() {
    engine::Transform* head = _gunHead.Get();
    if (!head) co_return;
    // Eased back in the turret's own space, so a turret on a moving platform recoils in place.
    const glm::vec3 rest = head->localPosition();
    head->SetPosition(head->position() - head->forward());
    float t = 0.f;
    do {
        co_await engine::NextFrame();
        // The head can be destroyed during the wait, so its handle is looked up again each frame.
        head = _gunHead.Get();
        if (!head) co_return;
        t += engine::Time::deltaTime() * kRecoilSpeed;
        const glm::vec3 cur = head->localPosition();
        // The blend starts from the current place, not from the kicked one, so the return speeds
        // up: at 60 fps t grows by 1/12 a frame, and the step where it is capped at 1 lands
        // exactly on the rest position.
        head->SetLocalPosition(cur + (rest - cur) * std::min(t, 1.f));
    } while (t < 1.f);
}

bool Stage_TrapLaserGun::OnMySide(const glm::vec3& position) const {
    const float upY = transform().up().y;
    const float y = transform().position().y;
    // With the turret at y = 2 pointing up, a target at 1.9 is tracked and one at 1.7 is not.
    // Near-level turrets match neither case and track nothing.
    if (upY > kFlatUp) return position.y > y - kSideSlack;
    if (upY < -kFlatUp) return position.y < y + kSideSlack;
    return false;
}

void Stage_TrapLaserGun::Update() {
    engine::Transform* head = _gunHead.Get();
    const engine::Transform* target = _target.Get();
    if (!_ready || !head || !target || !OnMySide(target->position())) return;
    const glm::vec3 aim = target->position() + kAimLift;
    const glm::vec3 fwd = head->forward();
    // The offset to the target is not normalized, so the head turns faster toward distant targets:
    // one 10 units off at a right angle turns it by about 10 degrees in a 1/60 s frame.
    SetForward(*head,
               fwd + (aim - head->position() - fwd) * std::min(engine::Time::deltaTime(), 1.f));
}

}  // namespace gameplay
