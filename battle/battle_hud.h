// The battle's plain on-screen text until the real battle screens arrive: every fighter's
// name and lives, the countdown, knock-outs and time, the win or loss line, and the stand-in
// prompts for a retry, the coins and the ranking (which moves and stores the ladder).
#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class UiText;
}

namespace gameplay {

class BattleHud : public engine::Component {
  public:
    static constexpr float kRewardDelay = 1.5f;  // game over to the coins prompt

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The stand-in screens' choices (the buttons call these; tests may too).
    void ChooseRetry();
    void ChooseGiveUp();
    void ChooseTakeCoins();
    void ChooseNextBattle();
    void ChooseLobby();

    // The ladder move the ranking stand-in stored, as text ("" before it opened).
    const std::string& rankingText() const { return rankingText_; }

  private:
    engine::Routine RewardAfterGameOver();
    void Show(engine::GameObject* menu);
    void CloseMenu();
    std::string TopLine() const;
    std::string CenterLine() const;
    std::string BottomLine() const;

    engine::Handle<engine::UiText> top_;
    engine::Handle<engine::UiText> center_;
    engine::Handle<engine::UiText> bottom_;
    engine::Handle<engine::GameObject> menu_;
    bool retryShown_ = false;
    bool summaryShown_ = false;
    std::string rankingText_;
};

}  // namespace gameplay
