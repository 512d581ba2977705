// UI_RetryScreen: out of lives with a retry left. Time stops while it is up.
//   tutorial                     the free retry panel only
//   advert ready                 revive after a rewarded advert, or give up
//   no advert                    gives up at once (the battle ends as lost)
// A revive advert that fails to show leaves the screen open and pays nothing; give-up
// still works. One press counts until its advert has answered.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class World;
}

namespace gameplay {

class UI_RetryScreen final : public engine::Component {
  public:
    static UI_RetryScreen& Create(engine::World& world);

    void ClickRetry();
    void ClickNext();
    void ClickTutorialRetry();
    void Hide();

    bool panelShown() const;
    bool tutorialPanelShown() const;
    bool waitingForAdvert() const { return asked_; }

    void OnEnable() override;

  private:
    engine::Handle<engine::GameObject> _panel;
    engine::Handle<engine::GameObject> _tutorialPanel;
    bool asked_ = false;  // a revive advert is showing
    bool done_ = false;   // this showing has been answered
};

// UI_GodModePopup: before a battle, when god mode is not decided: watch an advert to start
// the next battles in god mode. Time stops while it is open and comes back as it was.
class UI_GodModePopup final : public engine::Component {
  public:
    static constexpr int kBattlesGranted = 3;

    static UI_GodModePopup& Create(engine::World& world);

    void GetReward();
    void NoThanks();
    void SetGodMode();

    float savedTimeScale() const { return _timeScale; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Close();
    float _timeScale = 1.f;
    bool _selected = false;
    bool restored_ = false;
};

}  // namespace gameplay
