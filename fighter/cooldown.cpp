#include "fighter/cooldown.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace gameplay {

void Cooldown::Start() {
    if (!isCoolingDown_) progress_ = 1.f;
}

void Cooldown::StartCooldown() {
    StartCooldown(cooldownTime);
}

void Cooldown::StartCooldown(float seconds) {
    isCoolingDown_ = true;
    length_ = seconds;
    onStart.Raise();
    t_ = 0.f;
    progress_ = 0.f;
    // The start frame counts, as a routine started now would count it before its first wait.
    startFrame_ = engine::Time::frameCount();
    Advance(engine::Time::deltaTime());
    // One ticker per timer, kept alive across countdowns, so a countdown allocates nothing.
    if (isCoolingDown_ && !tickerAlive_ && gameObject().activeInHierarchy()) StartRoutine(Ticker());
}

void Cooldown::FinishCooldown() {
    isCoolingDown_ = false;
    progress_ = 1.f;
    onCoolingDown.Raise(1.f);
}

void Cooldown::Advance(float dt) {
    if (!isCoolingDown_) return;
    if (t_ < length_) {
        t_ += dt;
        progress_ = length_ > 0.f ? t_ / length_ : 1.f;
        if (progress_ > 1.f) progress_ = 1.f;
        onCoolingDown.Raise(progress_);
        // A raise may have restarted or finished this timer.
        if (!isCoolingDown_ || t_ < length_) return;
    }
    End();
}

void Cooldown::End() {
    progress_ = 1.f;
    onCoolingDown.Raise(1.f);
    isCoolingDown_ = false;
    onEnd.Raise();
}

engine::Routine Cooldown::Ticker() {
    struct Alive {
        bool& flag;
        explicit Alive(bool& f) : flag(f) { flag = true; }
        ~Alive() { flag = false; }
    } alive(tickerAlive_);
    for (;;) {
        co_await engine::NextFrame();
        if (isCoolingDown_ && engine::Time::frameCount() != startFrame_)
            Advance(engine::Time::deltaTime());
    }
}

void Cooldown::OnDisable() {
    // Deactivation stops the ticker; a countdown left without it would never end.
    if (!gameObject().activeInHierarchy() && isCoolingDown_) {
        isCoolingDown_ = false;
        progress_ = 1.f;
    }
}

void Cooldown::OnDestroy() {
    onStart.Clear();
    onCoolingDown.Clear();
    onEnd.Clear();
}

}  // namespace gameplay
