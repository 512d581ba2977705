// Cooldown: a named countdown timer component. It gates repeated actions (the fighter's
// dash and idle attack, each skill slot) and reports its progress every frame. Scaled time.
//
//   frame of StartCooldown(len)   onStart, then _t += dt, onCoolingDown(_t / len)
//   each later frame              _t += dt, onCoolingDown(_t / len) while _t < len
//   frame _t reaches len          progress 1, onCoolingDown(1), isCoolingDown false, onEnd
//
// A length of 0 or less ends in the frame it starts. Disabling the component does not stop
// a countdown (its enabled flag is a separate gate for the owner); deactivating the object
// does (the countdown is then simply dropped, the timer reads idle again when reactivated).
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gameplay {

class Cooldown final : public engine::Component {
  public:
    engine::Event<> onStart;
    engine::Event<float> onCoolingDown;  // progress 0..1
    engine::Event<> onEnd;

    std::string _name;         // "dash", "idle attack", or the skill's name
    float cooldownTime = 0.f;  // seconds used by StartCooldown()

    float progress() const { return progress_; }  // 0 at the start .. 1 at the end; 1 when idle
    bool isCoolingDown() const { return isCoolingDown_; }
    float elapsed() const { return t_; }  // seconds into the current countdown

    // Starts a countdown of cooldownTime (or `seconds`); a running one starts over.
    void StartCooldown();
    void StartCooldown(float seconds);
    // Stops any countdown: idle, progress 1, onCoolingDown(1), no onEnd.
    void FinishCooldown();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine Ticker();
    void Advance(float dt);  // one frame of the countdown
    void End();

    float progress_ = 1.f;
    bool isCoolingDown_ = false;
    float t_ = 0.f;
    float length_ = 0.f;
    int64_t startFrame_ = -1;  // the start frame already advanced inside StartCooldown
    bool tickerAlive_ = false;
};

}  // namespace gameplay
