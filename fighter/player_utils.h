// PlayerUtils: the fighter formulas shared with neighbours. No state.
#pragma once
#include <cstdint>

namespace engine {
class World;
}

namespace gameplay {

class Player;

class PlayerUtils {
  public:
    // Knock-back speed of a hit: atkImpact / 20 + totalDmgTaken / targetWeight * 10 + 5
    // (totalDmgTaken already includes the hit). A weight <= 0 counts as no damage term.
    static float CalBlowAwayPower(float totalDmgTaken, float atkImpact, float targetWeight);
    // Damage taken as a percentage of the maximum health (0 when maxHP <= 0).
    static float CalBlowPercentage(float maxHP, float currentHP);
    // The first active fighter whose state id is `id`; null when none. Transient pointer.
    static Player* FindActivePlayer(int32_t id);
    static Player* FindActivePlayer(const engine::World& world, int32_t id);
};

}  // namespace gameplay
