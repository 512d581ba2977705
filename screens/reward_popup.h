// The coin reward after a battle: the popup that shows the battle's coins and offers to
// multiply them for a rewarded advert, the swinging multiplier arrow the advert button
// stops, and the two bonus rows (combo, play time).
//
// Popup: game over -> 1.5 s -> panel and swinging arrow -> first press claims:
//   advert button   arrow stops, advert; closed: coins x multiplier; failed or none: x1
//   no thanks       coins x1
// then 1.5 s and the ranking screen (ranked) or the lobby (free play); the popup goes.
//
// Arrow (angle in degrees, 0 at the x8 mark, positive to the left):
//   |a| < 22 -> x8;  22 <= |a| < 65 -> x4;  |a| >= 65 -> x2
#pragma once
#include <array>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace engine {
class RectTransform;
class Transform;
class UiText;
class World;
}  // namespace engine

namespace gameplay {

class UI_BonusWheel final : public engine::Component {
  public:
    float speed = 6.f;  // phase units per second
    std::function<void(int)> onMultChanged;

    // The multiplier and highlighted mark for an arrow angle (degrees).
    struct Pick {
        int mult;
        int mark;
    };
    static Pick MultFor(float angle);

    void Play();
    void Stop();
    // Sets the arrow to `angle` and updates the multiplier (as the sweep does each frame).
    void SetAngle(float angle);

    int mult() const { return _mult; }
    bool isMoving() const { return _isMoving; }
    float angle() const;
    float markScale(int mark) const;

    // Builds the wheel's arrow and five marks on `obj` (a UI object).
    static UI_BonusWheel& Create(engine::GameObject& obj);

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Sweep();
    engine::Routine Highlight(engine::Handle<engine::RectTransform> mark);
    void UpdateMult(float angle);

    engine::Handle<engine::RectTransform> _arrow;
    std::array<engine::Handle<engine::RectTransform>, 5> _xNumb;
    int _mult = 1;
    bool _isMoving = false;
    engine::Handle<engine::RectTransform> _xNumbActive;
    engine::RoutineId _activeNumb = 0;
    engine::random::Stream rng_{0xB0A5u};
};

class UI_RewardPopupOnBattleEnd final : public engine::Component {
  public:
    float displayDelay = 1.5f;  // seconds (scaled) from game over to the panel
    static constexpr float kNextDelay = 1.5f;

    static UI_RewardPopupOnBattleEnd& Create(engine::World& world);

    void OnGetReward();
    void OnNoThanks();

    int mult() const { return _mult; }
    bool claimed() const { return _claimed; }
    bool watchedAd() const { return _watchedAd; }
    bool panelShown() const;
    bool rewardButtonShown() const;
    UI_BonusWheel* wheel() const;
    engine::UiText* coinText() const;
    engine::UiText* multipliedText() const;

    void Start() override;
    void OnDisable() override;

  private:
    void Show();
    void OnMultChanged(int mult);
    void GetBonusRewards();
    void GetCoinsAndNext();
    engine::Routine ShowAfterDelay();
    engine::Routine NextAfterDelay();
    int baseCoins() const;

    engine::Handle<engine::GameObject> _panel;
    engine::Handle<engine::GameObject> _btnGetReward;
    engine::Handle<engine::UiText> _txtCoin;
    engine::Handle<engine::UiText> _txtXCoins;
    engine::Handle<engine::UiText> rewardLabel_;
    engine::Handle<UI_BonusWheel> _bonusWheel;
    bool _claimed = false;
    int _mult = 1;
    bool _watchedAd = false;
    bool listening_ = false;
    bool paid_ = false;
};

class UI_DisplayBattleBonusCoins final : public engine::Component {
  public:
    // Puts the component on `host` (an object that stays active) and its two rows under
    // `parent`.
    static UI_DisplayBattleBonusCoins& Create(engine::GameObject& host, engine::Transform& parent);

    bool comboShown() const;
    bool playtimeShown() const;
    engine::UiText* txtComboCoins() const;
    engine::UiText* txtPlaytimeCoins() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnGameOver();
    engine::Handle<engine::GameObject> _combo, _playtime;
    engine::Handle<engine::UiText> txtCombo_, txtPlaytime_;
};

}  // namespace gameplay
