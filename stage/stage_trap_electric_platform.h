// Stage_TrapElectricPlatform: turns the platform it is placed on electric. On its first
// frame it moves to the platform collider's centre and sizes its own trigger 1.1 times the
// platform's box (the platform itself stays solid). Idle until the fight starts, then:
//
//   off      fireDelayTims (4 s)    volume, effect and warning off
//   warning  warningTimes (1.5 s)   warning on
//   live     fireDurations (2 s)    warning off; volume and effect on
//
// A fighter staying in the live volume takes dmg x league (the player's league) at most
// once per dmgDelayTimes per trap, impact twice its weight; a hit that lands moves it by
// its offset from the trap (doubling its distance from the platform's centre).
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "stage/stage_battle.h"

namespace gameplay {

class StagePlatform;

class Stage_TrapElectricPlatform final : public engine::Component {
  public:
    engine::Handle<engine::BoxCollider> _boxCollider;  // its own trigger volume
    engine::Handle<engine::GameObject> _fire;          // electric effect
    engine::Handle<engine::GameObject> _warning;
    engine::Handle<StagePlatform> _platform;
    float dmg = 5.f;
    float dmgDelayTimes = 0.1f;
    float fireDelayTims = 4.f;
    float warningTimes = 1.5f;
    float fireDurations = 2.f;
    float _prvDmgTime = 0.f;
    int league = 1;  // the player's league, set by the stage assembly

    static constexpr float kVolumeScale = 1.1f;

    bool isLive() const;
    bool isWarning() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

  private:
    engine::Routine Cycle();
    void Set(bool volume, bool effect, bool warning);
    StageBattleRef battle_;
};

}  // namespace gameplay
