#include "ai/ai_control.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_battle.h"
#include "ai/ai_field_of_view.h"
#include "ai/ai_guide.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "fighter/battle_rules.h"
#include "fighter/player.h"
#include "fighter/player_state.h"
#include "skills/player_skill.h"
#include "stage/stage_layers.h"

namespace gameplay {

void AIControl::InitPlayer(Player& player) {
    if (_view) return;  // set up once
    gameObject().SetName(player.gameObject().name() + "_control");
    aiPlayer = &player;
    player.event_KnockStart.Subscribe([this] { OnKnockStart(); }, this);
    player.event_KnockEnd.Subscribe([this] { OnKnockEnd(); }, this);
    player.event_OnOut.Subscribe([this] { OnOut(); }, this);
    _view = &gameObject().AddComponent<AIFieldOfView>();
    _skillChance = -1.f;
    _skillTargetRange = 5.f;
    if (auto* slots = player.gameObject().GetComponent<skill::PlayerSkill>()) {
        if (SkillTemplatePtr s = slots->GetSkill(0)) {
            _skillTargetRange = s->skillType == SkillType::Self ? 2.f : 5.f;
            _skillChance = Range(0.1f, 0.3f);
        }
    }
}

void AIControl::Play() {
    gameObject().SetActive(true);
    if (!aiPlayer) engine::log::Warning("no aiPlayer");
    StopPlan();
    StartRoutine(Think());
}

void AIControl::OnDestroy() {
    Unsubscribe();
}

void AIControl::Unsubscribe() {
    if (Player* p = aiPlayer.Get()) {
        p->event_KnockStart.UnsubscribeOwner(this);
        p->event_KnockEnd.UnsubscribeOwner(this);
        p->event_OnOut.UnsubscribeOwner(this);
    }
}

AIFieldOfView* AIControl::view() const {
    return _view.Get();
}

glm::vec3 AIControl::currentPosition() const {
    Player* p = aiPlayer.Get();
    return p ? p->transform().position() : glm::vec3(0.f);
}

bool AIControl::isOnStage() const {
    const float x = currentPosition().x;
    return AIGuide::StageLimitLeft < x && x < AIGuide::StageLimitRight;
}

bool AIControl::isBellowStage() const {
    return currentPosition().y < AIGuide::StageBottom;
}

AIBattle* AIControl::Battle() const {
    if (battle_ && battleOwner_) return battle_;
    battle_ = nullptr;
    const int64_t frame = engine::Time::frameCount();
    if (battleLookupFrame_ == frame) return nullptr;  // none this frame: do not walk again
    battleLookupFrame_ = frame;
    if (BattleRules* rules = BattleRules::Find(world())) {
        battle_ = dynamic_cast<AIBattle*>(rules);
        if (battle_) battleOwner_ = rules;
    }
    return battle_;
}

bool AIControl::BattleOver() const {
    AIBattle* b = Battle();
    return b && b->aiBattleOver();
}

float AIControl::Range(float lo, float hi) const {
    if (AIBattle* b = Battle()) return b->aiRange(lo, hi);
    return engine::random::Range(lo, hi);
}

void AIControl::LookAround() {
    AIFieldOfView* v = _view.Get();
    if (!v) return;
    if (seen_.capacity() == 0) {  // room for a crowd, so a bigger one later takes no heap
        seen_.reserve(32);
        _targetsAround.reserve(32);
    }
    v->FindTargetsFrom(currentPosition(), seen_);
    _targetsAround.clear();
    for (engine::Collider* c : seen_) _targetsAround.emplace_back(c);
}

void AIControl::StopPlan() {
    StopAllRoutines();
}

engine::Routine AIControl::Think() {
    for (;;) {
        if (AIBattle* b = Battle()) {
            if (b->aiBattleOver()) {
                SetEnabled(false);
                StopAllRoutines();
                co_return;
            }
            if (!b->aiPlayBegun())
                co_await engine::WaitUntil([this] {
                    AIBattle* battle = Battle();
                    return !battle || battle->aiPlayBegun();
                });
        }
        _state = "wait for attackable";
        auto attackable = [this] {
            Player* p = aiPlayer.Get();
            return p && p->IsAttackable();
        };
        if (!attackable()) co_await engine::WaitUntil(attackable);

        _state = "thinking...";
        LookAround();
        float delay = Range(_delayMoveMin, _delayMoveMax) * m_responseTime;
        lastDelay_ = delay;
        while (delay > 0.f) {
            // Off the stage every moment counts: think twice as fast.
            const bool urgent = isBellowStage() || !isOnStage();
            delay -= engine::Time::deltaTime() * (urgent ? 2.f : 1.f);
            co_await engine::NextFrame();
        }

        glm::vec3 goal(0.f);
        engine::Handle<Player> target;
        Plan plan = Plan::Move;
        if (isBellowStage()) {
            goal = RecoveryGoal();
        } else {
            plan = DoAction(goal, target);
        }
        if (plan == Plan::Move)
            co_await MoveToPosition(goal);
        else if (plan == Plan::Attack)
            co_await AttackTarget(target);
    }
}

glm::vec3 AIControl::RecoveryGoal() const {
    const glm::vec3 pos = currentPosition();
    // Under the ground itself a ledge is out of reach (the dash meets the underside), so
    // first out from under it toward the nearer edge.
    const float margin = 0.5f;
    if (AIGuide::StageLimitLeft - margin < pos.x && pos.x < AIGuide::StageLimitRight + margin) {
        const float mid = (AIGuide::StageLimitLeft + AIGuide::StageLimitRight) * 0.5f;
        const float out =
            pos.x < mid ? AIGuide::StageLimitLeft - 1.5f : AIGuide::StageLimitRight + 1.5f;
        return glm::vec3(out, pos.y + 1.f, 0.f);
    }
    for (auto& h : _targetsAround) {
        engine::Collider* c = h.Get();
        if (c && c->gameObject().CompareTag("Ledge")) return c->transform().position();
    }
    // Up toward the nearer edge's top, where its ledge is, until the ledge comes into view.
    // (Climbing further out only takes it further out of view: such a bot hovered below
    // the stage for minutes, aiming holding it up, and its battle never ended.)
    const float mid = (AIGuide::StageLimitLeft + AIGuide::StageLimitRight) * 0.5f;
    const float edge =
        pos.x < mid ? AIGuide::StageLimitLeft - kEdgeReach : AIGuide::StageLimitRight + kEdgeReach;
    return glm::vec3(edge, std::max(AIGuide::SafePosition.y - kSafeAboveTop, pos.y + 1.f), 0.f);
}

AIControl::Plan AIControl::DoAction(glm::vec3& moveGoal, engine::Handle<Player>& attack) {
    Player* p = aiPlayer.Get();
    if (!p) return Plan::Rethink;
    const glm::vec3 pos = currentPosition();
    if (p->IsLedgeGrabbing()) {
        moveGoal = pos + glm::vec3(Range(-0.1f, 0.1f), Range(1.f, 2.f), 0.f);
        return Plan::Move;
    }
    AIBattle* battle = Battle();
    Player* opponent = battle ? battle->GetRandomTarget(p) : nullptr;
    if (isOnStage() && opponent) {
        const glm::vec3 d = opponent->transform().position() - pos;
        if (std::abs(d.x) < _skillTargetRange && std::abs(d.y) < _skillTargetRange && UseSkill())
            return Plan::Rethink;
        Player* t = battle->GetRandomTarget(p);
        if (!t) return Plan::Rethink;
        // With the stage between them (a platform above or below) the dash would only hit
        // the platform, over and over: find a way round instead.
        if (!StageBetween(*p, *t)) {
            attack = t;
            return Plan::Attack;
        }
    }
    LookAround();
    for (auto& h : _targetsAround) {
        engine::Collider* c = h.Get();
        if (!c) continue;
        const engine::GameObject& o = c->gameObject();
        bool pass = false;
        if (o.CompareTag("Ledge")) {
            if (isBellowStage())
                pass = true;
            else if (!isOnStage())
                // Beside the stage and under a ledge, the ledge is the way up: the safe point
                // lies through the stage's side, and a bot bouncing off it below the ledge
                // can hover there for ever (aiming holds it in the air).
                pass = c->transform().position().y > pos.y || Range(0.f, 1.f) < 0.3f;
        } else if (o.CompareTag("Platform")) {
            pass = Range(0.f, 1.f) > 0.5f;
        }
        if (pass) {
            moveGoal = c->transform().position();
            return Plan::Move;
        }
    }
    moveGoal = AIGuide::SafePosition + glm::vec3(Range(-2.f, 2.f), Range(-2.f, 2.f), 0.f);
    return Plan::Move;
}

bool AIControl::StageBetween(Player& from, Player& to) const {
    const glm::vec3 a = from.center(), b = to.center();
    const glm::vec3 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len < 0.001f) return false;
    constexpr uint32_t kStage =
        (1u << stage_layers::kLayerGround) | (1u << stage_layers::kLayerCarrier);
    return engine::Physics::Raycast(a, d / len, len, kStage,
                                    engine::QueryTriggerInteraction::Ignore)
        .has_value();
}

bool AIControl::UseSkill() {
    if (!m_canUseSkill || _skillChance < 0.f) return false;
    if (Range(0.f, 1.f) >= _skillChance) return false;
    Player* p = aiPlayer.Get();
    auto* slots = p ? p->gameObject().GetComponent<skill::PlayerSkill>() : nullptr;
    return slots && slots->UseSkill(0);
}

void AIControl::Aiming(glm::vec3 point) {
    Player* p = aiPlayer.Get();
    if (!p) return;
    const float nx = Range(-m_responseTime, m_responseTime);
    const float ny = Range(-m_responseTime, m_responseTime);
    _tgPosition = glm::vec3(point.x + nx, point.y + ny, point.z);
    const glm::vec3 d = _tgPosition - p->transform().position();
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    p->OnAiming(len > 0.f ? d / len : glm::vec3(0.f));
}

void AIControl::Dash() {
    _state = "dashing...";
    if (Player* p = aiPlayer.Get()) p->StartDash();
}

engine::Routine AIControl::MoveToPosition(glm::vec3 goal) {
    Player* p = aiPlayer.Get();
    if (!p) co_return;
    p->StartAiming();
    const glm::vec3 d = goal - p->transform().position();
    float a =
        std::min(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / 3.f + Range(0.2f, 0.5f), 1.0f);
    _state = "move aiming...";
    while (a > 0.f) {
        // An aim refused at the start (the last dash's cooldown, no stamina yet) starts as
        // soon as the fighter allows: a bot that let the whole aim go by fell that long,
        // and below the stage it hovered for minutes, its fall and climb in balance.
        if (Player* q = aiPlayer.Get(); q && !q->IsAiming()) q->StartAiming();
        Aiming(goal);
        a -= engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    Dash();
}

engine::Routine AIControl::AttackTarget(engine::Handle<Player> target) {
    Player* p = aiPlayer.Get();
    Player* t = target.Get();
    if (!p || !t) co_return;
    p->StartAiming();
    const glm::vec3 d = t->transform().position() - p->transform().position();
    float a =
        std::min(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) * 0.5f + Range(0.2f, 0.5f), 1.2f);
    _state = "attack charging...";
    while (a > 0.f && target) {
        Aiming(target->transform().position());
        a = a * 0.5f - engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    Dash();
}

engine::Routine AIControl::WaitForRespawn() {
    _state = "wait for respawn...";
    co_await engine::WaitUntil([this] {
        Player* p = aiPlayer.Get();
        return p && p->IsAttackable();
    });
    co_await Think();
}

void AIControl::OnKnockStart() {
    // A fighter parked outside the stage can still be hit (by another parked one); that
    // knock ends unseen at the respawn, so it must not cancel the wait for the respawn.
    if (Player* p = aiPlayer.Get(); p && p->IsOut()) return;
    StopPlan();
}

void AIControl::OnKnockEnd() {
    if (!gameObject().activeInHierarchy() || !enabled()) return;
    StopPlan();
    StartRoutine(Think());
}

void AIControl::OnOut() {
    Player* p = aiPlayer.Get();
    const int lifes = p ? p->state().lifes() : 0;
    _state.assign("player out life:").append(std::to_string(lifes));  // keeps its room
    StopPlan();
    if (lifes <= 0) {
        gameObject().SetActive(false);
        return;
    }
    if (gameObject().activeInHierarchy() && enabled()) StartRoutine(WaitForRespawn());
}

}  // namespace gameplay
