// The bot driver: thinks in short cycles (a reaction delay scaled by its response time),
// then recovers toward a ledge from below the stage, attacks a random opponent, uses its
// skill, or hops toward a platform, a ledge or a safe point. It drives its fighter only
// through the operations the human control uses: start an aim, aim, dash.
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace gameplay {

class AIBattle;
class AIFieldOfView;
class Player;

class AIControl : public engine::Component {
  public:
    engine::Handle<Player> _target;  // declared; no behaviour uses it
    float _delayMoveMin = 0.25f;     // thinking delay factor bounds
    float _delayMoveMax = 0.5f;
    engine::Handle<Player> aiPlayer;
    float m_responseTime = 0.f;  // delay scale (s) and aim noise (world units)
    bool m_canUseSkill = true;
    float _skillChance = -1.f;  // -1: no skill
    glm::vec3 _tgPosition{0.f};
    float _aimingTime = 0.f;  // declared; the aim routines keep their own time
    float _skillTargetRange = 5.f;
    std::string _state = "idle";

    // Set-up once: subscribes to the fighter's knock and out events, adds the field of view.
    void InitPlayer(Player& player);
    // Activates the driver and starts thinking. Warns "no aiPlayer" without a fighter.
    void Play();

    glm::vec3 currentPosition() const;
    bool isOnStage() const;
    bool isBellowStage() const;
    AIFieldOfView* view() const;
    // Where a bot below the stage heads: out from under the ground, then to a ledge in
    // view, else up toward the nearer edge's top.
    glm::vec3 RecoveryGoal() const;
    static constexpr float kEdgeReach = 0.5f;    // beyond the edge: the ledge hangs there
    static constexpr float kSafeAboveTop = 3.f;  // the safe point's height over the stage top
    // Last thinking delay drawn (seconds before the fighter acts, on the stage).
    float lastThinkingDelay() const { return lastDelay_; }

    void OnDestroy() override;

  private:
    engine::Routine Think();
    engine::Routine WaitForRespawn();
    engine::Routine MoveToPosition(glm::vec3 goal);
    engine::Routine AttackTarget(engine::Handle<Player> target);
    // One decision; `moveGoal` or `attack` tells the caller what to carry out.
    enum class Plan { Rethink, Move, Attack };
    Plan DoAction(glm::vec3& moveGoal, engine::Handle<Player>& attack);
    // The stage (ground or a platform) lies on the straight line between two fighters.
    bool StageBetween(Player& from, Player& to) const;
    bool UseSkill();
    void Aiming(glm::vec3 point);
    void Dash();
    void OnKnockStart();
    void OnKnockEnd();
    void OnOut();
    void StopPlan();
    void Unsubscribe();
    bool BattleOver() const;
    float Range(float lo, float hi) const;
    // The battle, looked up once and kept while it lives (the lookup walks the world).
    AIBattle* Battle() const;
    // What the field of view sees now, into _targetsAround (both lists keep their room).
    void LookAround();

    engine::Handle<AIFieldOfView> _view;
    std::vector<engine::Handle<engine::Collider>> _targetsAround;
    std::vector<engine::Collider*> seen_;  // LookAround's scratch
    float lastDelay_ = 0.f;
    mutable engine::Handle<engine::Component> battleOwner_;
    mutable AIBattle* battle_ = nullptr;  // valid while battleOwner_ lives
    mutable int64_t battleLookupFrame_ = -1;
};

}  // namespace gameplay
