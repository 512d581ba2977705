// Drops every listener an object holds on a fighter's events, for the presentation
// components that follow a fighter and go before it does.
#pragma once
#include "engine/core/object.h"
#include "fighter/player.h"

namespace gameplay {

inline void DropFighterListeners(Player& p, const engine::Object* owner) {
    p.event_OnOut.UnsubscribeOwner(owner);
    p.event_AimingStart.UnsubscribeOwner(owner);
    p.event_AimingEnd.UnsubscribeOwner(owner);
    p.event_DashStart.UnsubscribeOwner(owner);
    p.event_DashEnd.UnsubscribeOwner(owner);
    p.event_KnockStart.UnsubscribeOwner(owner);
    p.event_KnockEnd.UnsubscribeOwner(owner);
    p.event_Respawn.UnsubscribeOwner(owner);
    p.event_EnterGround.UnsubscribeOwner(owner);
    p.event_LedgeGrab.UnsubscribeOwner(owner);
    p.event_AttackHitTarget.UnsubscribeOwner(owner);
}

}  // namespace gameplay
