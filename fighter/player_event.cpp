/*
 * Drops the listeners of every shared fighter event; an event added to PlayerEvent needs its own
 * line here.
 */
#include "fighter/player_event.h"

namespace gameplay {

void PlayerEvent::ClearAllEvents() {
    DashStart.Clear();
    AttackHit.Clear();
    AttackCrash.Clear();
    UseSkill.Clear();
    OnKnocked.Clear();
    OnOut.Clear();
    OnBlowToDead.Clear();
    OnRespawn.Clear();
    OnCombo.Clear();
    OnComboEnd.Clear();
}

}  // namespace gameplay
