/*
 * Runs a released skill from its first frame to its removal. Start makes the effect and arms the
 * skill; Update counts down its life and drags the effect along, while FixedUpdate moves the body.
 * Trigger contacts pass IgnoredContact into DoDamage, where a counted contact clears `_damagable`
 * and leads to Rearm or to EndSkill, which hands over to WindDown. `_damagable` tells whether a
 * contact counts now; `_isSkillEnded` stays set until ResetForUse. The owner should be set before
 * Start, which reads it.
 */
#include "skills/skill.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "fighter/damage.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/player_state.h"
#include "presentation/audio_manager.h"
#include "progression/skill_manager.h"
#include "skills/skill_math.h"
#include "skills/skill_move_player.h"
#include "skills/skill_prefab.h"

namespace skill {

// Base damage per second, without level or owner bonus: 10 damage every 0.25 s gives 40. A
// single-hit skill, or a delay of 0, counts as one hit a second.
float Skill::dps() const {
    const float perSecond = _isMultipleHits && _multiHitDelay > 0.f ? 1.f / _multiHitDelay : 1.f;
    return attack() * perSecond;
}

gameplay::Player* Skill::owner() const {
    return _owner.Get();
}

// The muzzle effect is placed once at the owner's centre and does not follow; its reference is
// kept for the clean-up.
void Skill::SetOwner(gameplay::Player* player) {
    _owner = player;
    if (!player || !_muzzleParticle) return;
    engine::GameObject& muzzle = SpawnEffect(_muzzleParticle, player->center());
    if (_muzzleParticleRotationToDirection)
        muzzle.transform().SetRotation(FacingRotation(player->transform().forward()));
    muzzleEffect_ = &muzzle;
}

engine::GameObject& Skill::SpawnEffect(const engine::ObjectTemplate& tmpl,
                                       const glm::vec3& position) {
    engine::GameObject& obj = world().Instantiate(tmpl);
    obj.transform().SetPosition(position);
    return obj;
}

// The current distance becomes the follow offset, so the effect does not jump. Adopting before
// Start keeps Start from creating a second one.
void Skill::AdoptEffect(engine::GameObject& effect) {
    skillEffect_ = &effect;
    effectOffset_ = effect.transform().position() - transform().position();
}

void Skill::Start() {
    if (_skillEffect && !skillEffect_.Get()) {
        engine::GameObject& effect = world().Instantiate(_skillEffect);
        // The template's own local position and rotation act as an offset from the skill object.
        effect.transform().SetPosition(transform().position() + effect.transform().localPosition());
        if (gameplay::Player* o = owner())
            effect.transform().SetRotation(FacingRotation(o->transform().forward()) *
                                           effect.transform().localRotation());
        else
            effect.transform().SetRotation(transform().rotation() *
                                           effect.transform().localRotation());
        skillEffect_ = &effect;
        effectOffset_ = effect.transform().position() - transform().position();
    }
    _rigid = gameObject().GetComponent<engine::Rigidbody>();
    // Armed only from here on; DoDamage ignores contacts that come earlier.
    _damagable = true;
    if (gameplay::Player* o = owner()) {
        if (auto* carrier = gameObject().GetComponent<SkillMovePlayer>()) {
            carrier->player = o;
            _playerControl = carrier;
        }
    }
    PlaySound(sfx_Start, sfx_StartVolume);
}

// The effect keeps following during the wind-down too. The life goes on falling below 0 then,
// which is harmless because EndSkill acts once.
void Skill::Update() {
    if (engine::GameObject* effect = skillEffect_.Get())
        effect->transform().SetPosition(transform().position() + effectOffset_);
    _lifeTime -= engine::Time::deltaTime();
    if (_lifeTime < 0.f) EndSkill();
}

void Skill::FixedUpdate() {
    if (_isSkillEnded) return;
    // An aura goes to its owner's centre whatever its speed, and stays where it is once the owner
    // is gone.
    if (skillType == SkillType::Self) {
        gameplay::Player* o = owner();
        if (!o) return;
        if (_rigid)
            _rigid->MovePosition(o->center());
        else
            transform().SetPosition(o->center());
        return;
    }
    if (_speed <= 0.f) return;
    // At speed 9 and a fixed step of 0.02 s this is 0.18 units.
    const glm::vec3 step =
        SafeNormalize(transform().forward()) * _speed * engine::Time::fixedDeltaTime();
    if (_rigid)
        _rigid->MovePosition(_rigid->position() + step);
    else
        transform().Translate(step);
}

void Skill::OnTriggerEnter(engine::Collider& other) {
    if (_isSkillEnded || IgnoredContact(other)) return;
    DoDamage(other.gameObject());
    if (sfx_Trigger) PlaySound(sfx_Trigger, sfx_TriggerVolume);
}

// Repeats the attempt while the overlap lasts, so a re-armed skill can hit a target that never
// left the volume.
void Skill::OnTriggerStay(engine::Collider& other) {
    if (_isSkillEnded || IgnoredContact(other)) return;
    DoDamage(other.gameObject());
}

bool Skill::IgnoredContact(const engine::Collider& other) const {
    const engine::GameObject& obj = other.gameObject();
    // Attack areas and other skills are volumes, not things: they neither take the hit
    // nor stop the skill.
    if (obj.CompareTag(gameplay::Player::kTagAttackArea)) return true;
    if (obj.GetComponent<Skill>()) return true;
    // A trigger that cannot be hit (wind, a trap's zone) is no wall either.
    return other.isTrigger() && !obj.GetComponentInParent<gameplay::IDamage>();
}

// The early returns leave the skill armed for its next contact; reaching the end uses the arming
// up, whether a target or a wall was met.
void Skill::DoDamage(engine::GameObject& other) {
    if (!_damagable || _isSkillEnded) return;
    if (gameplay::IDamage* target = other.GetComponentInParent<gameplay::IDamage>()) {
        gameplay::Player* victim = other.GetComponentInParent<gameplay::Player>();
        gameplay::Player* o = owner();
        // Never the owner; and an ownerless skill leaves non-fighters alone.
        if (victim == o && (victim || !o)) return;

        float base = _damagePoint;
        // A base of 25 rolls between 20 and 30, before the level is applied.
        if (_randomDamagePoint) base = engine::random::Range(0.8f * base, 1.2f * base);

        const glm::vec3 targetPos = target->damageTransform().position();
        glm::vec3 dir(0.f);
        switch (_impactDirection) {
            case ImpactDirection::Facing:
                dir = transform().forward();
                break;
            case ImpactDirection::Center:
                dir = targetPos - transform().position();
                break;
            case ImpactDirection::Up:
                dir = glm::vec3(0.f, 1.f, 0.f);
                break;
            case ImpactDirection::Down:
                dir = glm::vec3(0.f, -1.f, 0.f);
                break;
        }
        float damage = gameplay::SkillManager::DamageByLevel(skillLevel, base);
        float impactValue = gameplay::SkillManager::ImpactByLevel(skillLevel, _atkImpact);
        // Added after the level scaling, so the owner's bonus is flat and does not grow with the
        // skill's level.
        if (o) {
            damage += o->state().stats_attackPoints;
            impactValue += o->state().stats_attackImpact;
        }
        const float taken = target->GotDamage(SafeNormalize(dir), damage, impactValue, false);
        if (victim && taken > 0.f)
            victim->NoteSkillHit({_id, engine::Time::frameCount(), o != nullptr});
        // A hit that took nothing raises no event and adds no combo, yet it still disarms the
        // skill below.
        if (taken > 0.f) {
            gameplay::PlayerEvent::AttackHit.Raise(taken, false);
            if (o) o->state().SetComboHitCount(o->state().comboHitCount() + 1);
        }
        if (_impactParticle) SpawnEffect(_impactParticle, targetPos);
        // Slows a multi-hit projectile with each hit, 9 to 4.5 to 2.25; for a single-hit skill
        // EndSkill sets the speed to 0 anyway.
        if (_speed > 0.f) _speed *= 0.5f;
    } else {
        // Leaves before the disarming, so the skill passes through the object and can still hit
        // something behind it.
        if (_thruObjects) return;
        if (_impactParticle) {
            engine::GameObject& fx = SpawnEffect(_impactParticle, transform().position());
            fx.transform().SetRotation(transform().rotation());
        }
    }
    // Disarmed at once, so of two targets overlapped in the same step only the first is hit.
    _damagable = false;
    if (_isMultipleHits)
        StartRoutine(Rearm());
    else
        EndSkill();
}

engine::Routine Skill::Rearm() {
    co_await engine::WaitForSeconds(_multiHitDelay);
    if (!_isSkillEnded) _damagable = true;
}

void Skill::EndSkill() {
    if (_isSkillEnded) return;
    _isSkillEnded = true;
    _damagable = false;
    _speed = 0.f;
    if (auto* col = gameObject().GetComponent<engine::Collider>()) col->SetEnabled(false);
    // Stops a pending Rearm. It has to come before WindDown is started, or it would stop that as
    // well.
    StopAllRoutines();
    for (engine::Transform* child : transform().children()) child->gameObject().SetActive(false);
    if (SkillMovePlayer* carrier = _playerControl.Get())
        carrier->SetEnabled(false);
    else if (auto* c = gameObject().GetComponent<SkillMovePlayer>())
        c->SetEnabled(false);
    StartRoutine(WindDown());
}

// Only run state is reset. `_lifeTime` and `_speed`, which change during use, are not restored
// here and have to be set again for the next use. Effect references are dropped without releasing
// the effects, so those must have been handed back already.
void Skill::ResetForUse(const SkillPrefab* pool) {
    pool_ = pool;
    skillLevel = 1;
    _damagable = false;
    _isSkillEnded = false;
    _owner.Reset();
    _playerControl.Reset();
    _rigid = nullptr;
    skillEffect_ = nullptr;
    muzzleEffect_ = nullptr;
    effectOffset_ = glm::vec3(0.f);
}

namespace {

// Every particle system of the effect's tree, inactive parts included.
void StopParticles(engine::GameObject& effect) {
    for (auto& c : effect.components())
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get())) ps->Stop();
    for (engine::Transform* child : effect.transform().children())
        StopParticles(child->gameObject());
}

}  // namespace

engine::Routine Skill::WindDown() {
    co_await engine::NextFrame();
    if (engine::GameObject* effect = skillEffect_.Get()) StopParticles(*effect);
    co_await engine::WaitForSeconds(1.f);
    // Without a pool the object is destroyed, and OnDestroy takes the effects with it.
    if (!pool_) {
        world().Destroy(gameObject());
        co_return;
    }
    if (engine::GameObject* effect = skillEffect_.Get()) ReleaseEffect(*effect);
    if (engine::GameObject* muzzle = muzzleEffect_.Get()) ReleaseEffect(*muzzle);
    // Dropped before the object goes back, so a later OnDestroy cannot destroy effects the pool
    // has already taken.
    skillEffect_ = nullptr;
    muzzleEffect_ = nullptr;
    PutAwaySkillObject(gameObject(), *pool_);
}

// The effects are objects of their own and would outlive the skill if it were removed before its
// wind-down finished.
void Skill::OnDestroy() {
    if (engine::GameObject* effect = skillEffect_.Get()) world().Destroy(*effect);
    if (engine::GameObject* muzzle = muzzleEffect_.Get()) world().Destroy(*muzzle);
}

void Skill::PlaySound(const engine::AudioClipPtr& clip, float volume) const {
    if (!clip) return;
    if (gameplay::AudioManager* audio = gameplay::AudioManager::Instance())
        audio->PlayOneShot(clip, volume);
}

}  // namespace skill
