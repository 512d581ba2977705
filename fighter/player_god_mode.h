// PlayerGodMode: one timed period of god mode, a child object of the fighter created by
// Player::GodMode. While enabled the fighter ignores hits, keeps its lives when it goes out
// and regains stamina 15 times faster; its model wears _matPlayerGodMode in the last slot.
//
//   enabled          isGod on; wait for the model, swap its last material
//   battle not begun wait frame by frame (a start-of-battle period counts from play)
//   counting         godTimes seconds of scaled time, re-read every frame
//   done             the object deactivates itself: isGod off, material restored
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace gameplay {

class Player;

class PlayerGodMode final : public engine::Component {
  public:
    // Battles left in which the human fighter starts in god mode; -1: the offer was declined.
    static inline int32_t available = 0;

    engine::MaterialPtr _matPlayerGodMode;  // template; a golden default when null
    float godTimes = 10.f;                  // seconds

    Player* _player() const;  // the fighter among this object's parents
    float elapsed() const { return elapsed_; }

    void StartGodMode();
    void StopGodMode();

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Period();

    engine::MaterialPtr _matBefore;
    engine::Handle<engine::GameObject> modelWithMaterial_;
    float elapsed_ = 0.f;
};

}  // namespace gameplay
