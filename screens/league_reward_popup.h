// UI_LeagueRewardPopup: over the ranking screen when the player took first place in a league
// with its reward unclaimed: the coins are credited as it opens; its button closes it.
// Time stops while it is open. EffectLevelComplete: the victory burst on a win.
#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class UiText;
class World;
}  // namespace engine

namespace gameplay {

class UI_LeagueRewardPopup final : public engine::Component {
  public:
    static UI_LeagueRewardPopup& Create(engine::World& world);
    // The congratulation text for `topLeague` reached (the current league names the next).
    static std::string Description(int topLeague);

    void GetRewards();
    int rewards() const { return _rewards; }
    engine::UiText* descText() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Handle<engine::GameObject> card_;
    engine::Handle<engine::UiText> _txtDesc, _txtCoins;
    engine::Handle<engine::GameObject> _imgIcon;
    engine::Handle<engine::GameObject> _btnGetReward;
    int _rewards = 0;
    bool built_ = false;
    bool closed_ = false;
};

// The victory effect: gold rays turning behind a burst of confetti, over the stage, for
// a few seconds after a win.
class EffectLevelComplete final : public engine::Component {
  public:
    static constexpr float kSeconds = 3.f;
    static engine::GameObject& Create(engine::World& world);
    void Update() override;

  private:
    float t_ = 0.f;
};

}  // namespace gameplay
