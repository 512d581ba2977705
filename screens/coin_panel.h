// The coin balance on the lobby screens: the counter that counts up to a new balance, its
// plus button and pulsing free-coins label while a rewarded advert is ready, the offer of
// 1,000 coins per league for watching one, and the burst of coins that flies to the
// counter whenever the balance grows. All follow CoinManager's coin events.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GameObject;
class Transform;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace gameplay {

class UI_GetCoinPopup;

class UI_CoinPanel final : public engine::Component {
  public:
    static constexpr float kWaitRunText = 0.3f;  // seconds before counting (scaled)

    engine::Handle<engine::UiText> _txt;
    engine::Handle<engine::UiButton> _btnPlus;
    engine::Handle<engine::Transform> _lbGetFreeCoins;
    engine::Handle<engine::CanvasGroup> _canvaslbFreeCoins;

    // A counter in `parent` anchored at its top-right corner. Transient reference.
    static UI_CoinPanel& Create(engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos);

    static int _totalCoins();
    void OnCoinChanged(int totalCoins);
    void ShowGetMoreCoin(bool show);
    // Opens the coin offer (only when the advert service is ready and time runs).
    void GetMoreCoin();
    // The shown number ("#,#").
    const std::string& shownText() const;
    bool counting() const { return _doRunningText != 0; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::Routine DoRunningText(int total);
    engine::Routine DoCheckGetMoreCoin();
    engine::Routine RecheckLater();
    void ShowTotal(int total);
    engine::RoutineId _doRunningText = 0;
    engine::RoutineId _check = 0;
};

// The offer: watch a rewarded advert for baseCoins x the player's league. Stops time while
// open; closing restores it.
class UI_GetCoinPopup final : public engine::Component {
  public:
    int baseCoins = 1000;
    engine::Handle<engine::UiText> _txtCoin;
    engine::Handle<engine::UiText> _txtNote;  // why nothing happened, when it did not
    float _timeScale = 1.f;

    // A new popup over everything. Transient reference.
    static UI_GetCoinPopup& Create(engine::World& world);
    int _getAmount() const;
    void OnWatch();
    void OnClose();

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine OpenAnimation();
    bool watching_ = false;
};

// The burst: coins spread from spawnPositionFrom and fly to this component's position.
class UI_CoinGetEffect final : public engine::Component {
  public:
    int coinsDivider = 25;
    int minCoins = 3;
    int maxCoins = 20;
    int sortOrder = 20;
    glm::vec3 spawnPositionFrom{0.f};  // canvas units from the effect canvas's centre
    float coinSpread = 100.f;
    float speed = 5.f;
    engine::Handle<engine::UiImage> _imgCoin;
    engine::Handle<engine::GameObject> _wink;

    // The burst flying to `target` (the counter's coin). Transient reference.
    static UI_CoinGetEffect& Create(engine::World& world, engine::Transform& target);
    // Coins a gain of `amount` shows.
    int CoinsFor(int amount) const;
    int flying() const { return flying_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // follows its target

    void CreateCoin(int total);

  private:
    engine::Routine Coin(engine::Handle<engine::UiImage> coin);
    engine::Handle<engine::Canvas> _canvas;
    engine::Handle<engine::Transform> target_;
    std::vector<engine::Handle<engine::UiImage>> _pool;
    int flying_ = 0;
};

}  // namespace gameplay
