// The once-a-day rewards, both on the single daily timer and offered only while a
// rewarded advert is ready: the login bonus (the day's reward of the seven-day cycle, a
// normal and a x5-by-advert claim, then the stamp card of the week) and the coin gift
// (a fixed amount, or five times as much after an advert).
#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Transform;
class UiText;
class World;
}  // namespace engine

namespace gameplay {

class UI_SkillUpSummaryScreen;

class UI_LogingBonus final : public engine::Component {
  public:
    engine::Handle<engine::GameObject> _main, _summary, _bg, _btnClose, _stamps;
    engine::Handle<engine::Transform> _normalDisp, _x5Disp;
    engine::Handle<engine::UiText> _txtDay, _txtNote;
    engine::Handle<UI_SkillUpSummaryScreen> _skillUpSummaryScreen;
    int rewardDays = 1;
    bool _claimed = false;

    // The hidden popup. Transient reference.
    static UI_LogingBonus& Create(engine::World& world);
    // The reward picture of `day` times `mult` under `parent`.
    static void BuildRewardPicture(engine::Transform& parent, int day, int mult);

    void OnPressNormal();
    void OnPressX5();
    void GotRewardsAndNext(int mult);
    void ShowSummary();
    void OnClose();
    bool stampShown(int day) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Stamp();
};

class UI_DailyRewardsPopup final : public engine::Component {
  public:
    engine::Handle<engine::GameObject> _panel;
    engine::Handle<engine::UiText> _txtCoinsMul, _txtCoins, _txtNote;
    // Shown once an advert was asked for: the way out when it never completes.
    engine::Handle<engine::GameObject> _btnClose;
    engine::Handle<engine::GameObject> _btnX5, _btnNoThanks;
    bool _claimed = false;
    int baseCoins = 500;
    int coinsAmount() const { return baseCoins; }

    static UI_DailyRewardsPopup& Create(engine::World& world);

    void OnGetRewards();
    void OnNoThanks();
    void OnGetReward();
    // Leaves without paying; the day stays unclaimed unless the advert completes later.
    void OnClose();

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine WaitForAdvert();
};

}  // namespace gameplay
