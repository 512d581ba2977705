// Stage_TrapFire: a fire vent on a surface. Idle until the fight starts, then forever:
//
//   idle     fireDelayTims (4 s)    volume, glow and fire off
//   warning  warningTimes (1.5 s)   glow on
//   burning  fireDurations (2 s)    glow off; volume and fire on
//
// A fighter staying in the burning volume takes dmg x league (the player's own league) at
// most once per dmgDelayTimes per trap (two fighters in the fire share the tick), impact
// twice its weight, never critical; a hit that lands also shoves it one unit away from the
// vent. The component sits on the volume's object, on the trap layer.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "stage/stage_battle.h"

namespace gameplay {

class Stage_TrapFire final : public engine::Component {
  public:
    engine::Handle<engine::BoxCollider> _collider;  // the damage volume (a trigger)
    engine::Handle<engine::GameObject> _glow;
    engine::Handle<engine::GameObject> _fire;
    float dmg = 5.f;             // per tick, times the league
    float dmgDelayTimes = 0.1f;  // seconds between two ticks of this trap
    float fireDelayTims = 4.f;   // idle seconds
    float warningTimes = 1.5f;   // glow seconds
    float fireDurations = 2.f;   // burning seconds
    float _prvDmgTime = 0.f;     // game time of the last tick
    int league = 1;              // the player's league, set by the stage assembly

    bool isBurning() const;
    bool isWarning() const;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerStay(engine::Collider& other) override;

  private:
    engine::Routine Cycle();
    void Set(bool volume, bool glow, bool fire);
    StageBattleRef battle_;
};

}  // namespace gameplay
