// Countdown: the animated "3, 2, 1, FIGHT!" over the battle screen. The fight starts 3.5 s
// after it is made (the battle times that itself); the object removes itself at its end.
//
//   seconds after creation   shows
//   0 .. 1 .. 2 .. 3         "3", "2", "1", each popping in from 1.6x and fading out
//   3 .. 4                   "FIGHT!" in gold (Go() at 3), then OnCountdownEnded()
#pragma once
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
class UiText;
}  // namespace engine

namespace gameplay {

class Countdown final : public engine::Component {
  public:
    static constexpr float kStepSeconds = 1.f;
    static constexpr float kLength = 4.f;

    // Builds the countdown under `parent` (the battle screen's canvas).
    static Countdown& Create(engine::Transform& parent);

    void Go() {}
    void OnCountdownEnded();

    // What it shows now ("" before the first frame).
    const std::string& shownText() const;
    float elapsed() const { return t_; }

    void Update() override;

  private:
    engine::Handle<engine::UiText> text_;
    std::array<engine::Handle<engine::UiText>, 4> rim_;  // ink all round
    float t_ = 0.f;
    bool went_ = false;
};

// VSScreen: the versus card shown for a moment before a battle: the player's avatar and
// rank points against the opponents' (a red silhouette and their battle points).
class VSScreen final : public engine::Component {
  public:
    static VSScreen& Create(engine::Transform& parent);
    // The points shown: side 1 the player's, side 2 the opponents' (after Start).
    engine::UiText* bpText(int side) const { return (side == 1 ? bpText1_ : bpText2_).Get(); }
    void Start() override;

  private:
    engine::Handle<engine::GameObject> p1_, p2_;
    engine::Handle<engine::UiText> bpText1_, bpText2_;
};

}  // namespace gameplay
