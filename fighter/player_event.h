// PlayerEvent: broadcasts shared by all fighters. Raising one without listeners does
// nothing. The battle calls ClearAllEvents when it is torn down, so listeners of one battle
// never reach the next.
#pragma once
#include "engine/core/event.h"

namespace gameplay {

class PlayerEvent {
  public:
    static inline engine::Event<> DashStart;             // a fighter started a dash attack
    static inline engine::Event<float, bool> AttackHit;  // (damage >= 1, critical)
    static inline engine::Event<> AttackCrash;           // no-effect hit, or a clash
    static inline engine::Event<> UseSkill;              // a fighter started a skill
    static inline engine::Event<float> OnKnocked;        // knocked seconds
    static inline engine::Event<> OnOut;                 // a fighter left the stage
    static inline engine::Event<> OnBlowToDead;          // over-kill blow-out
    static inline engine::Event<> OnRespawn;             // a fighter came back
    static inline engine::Event<int, float> OnCombo;     // (combo count, multiplier)
    static inline engine::Event<> OnComboEnd;            // a counted combo ended

    static void ClearAllEvents();
};

}  // namespace gameplay
