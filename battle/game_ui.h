// GameUI: the overlay opener of the battle (and lobby) scene. It shows the win and lose
// texts and opens the screens other parts ask for from templates the screens library
// fills in (an empty template opens nothing). The battle waits on two of them before the
// fight: the god-mode offer until its object is gone, and the waiting-for-opponents cards
// until they report ready.
//
// Follows the live battle every frame:
//   game over                 ShowWin() (also the tutorial's end) or ShowLose()
//   skill tutorial asked for  ShowSkillTutorial(): time stops until its close action
//   summary reached (ranked)  ShowRankingScreen()
#pragma once
#include <array>
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
class UiText;
}

namespace gameplay {

// What the battle needs of the waiting-for-opponents screen (the screen lives in the
// screens library and implements this on its component).
class IWaitForOpponents {
  public:
    virtual ~IWaitForOpponents() = default;
    virtual void Show(int p1Rank, int waitPlayerCount, const std::vector<glm::vec4>& aiColor,
                      const std::array<std::string, 3>& names, int baseAiRanke) = 0;
    virtual engine::Event<>& onReady() = 0;
};

// What the battle hands a screen that closes with an action (the skill tutorial).
class IClosable {
  public:
    virtual ~IClosable() = default;
    virtual void SetOnClose(std::function<void()> onClose) = 0;
};

class GameUI final : public engine::Component {
  public:
    static constexpr int kSortingOrder = 20;
    static constexpr float kWaitStandIn = 0.5f;  // seconds, without a waiting screen

    static GameUI* Instance() { return instance_.Get(); }

    // Templates ----------------------------------------------------------------------
    engine::ObjectTemplate pf_settingScreen;       // the settings entry (lobby work)
    engine::ObjectTemplate pf_uiGameTutorGuide;    // tutorial guide (lobby work)
    engine::ObjectTemplate pf_unlockSkillScreen;   // skill tutorial (lobby work), IClosable
    engine::ObjectTemplate pf_dailyRewardsScreen;  // daily rewards (lobby work)
    engine::ObjectTemplate pf_waitForOpps;         // carries an IWaitForOpponents
    engine::ObjectTemplate pf_rankingScreen;
    engine::ObjectTemplate pf_uiGodModePopup;

    // Operations -----------------------------------------------------------------------
    void ShowSetting(bool isShow);
    engine::GameObject* ShowGodModePopup();
    IWaitForOpponents* ShowWaitForOpponents();
    void ShowSkillTutorial(std::function<void()> onClose);
    engine::GameObject* ShowRankingScreen();
    void ShowGameTutorialGuide();
    engine::GameObject* ShowDailyRewards();
    void ShowWin();
    void ShowLose();
    void ShowWinLoseBackground(bool isWin);

    // The battle's waits (co_await from its opening) ------------------------------------
    // Opens the god-mode offer and finishes once it is gone (at once without one).
    engine::Routine GodModeOffer();
    // Opens the waiting cards and finishes when they are ready (a short pause without).
    engine::Routine WaitForOpponents(int p1Rank, int waitPlayerCount,
                                     std::vector<glm::vec4> aiColor,
                                     std::array<std::string, 3> names, int baseAiRanke);

    // Inspection ------------------------------------------------------------------------
    bool winShown() const;
    bool loseShown() const;
    engine::GameObject* settingEntry() const { return settingScreen_.Get(); }
    engine::GameObject* rankingScreen() const { return ranking_.Get(); }
    engine::GameObject* tutorialGuide() const { return guide_.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Build();

    static inline engine::Handle<GameUI> instance_;
    engine::Handle<engine::GameObject> root_;
    engine::Handle<engine::GameObject> _textWin, _textLose;
    engine::Handle<engine::GameObject> _youWinBackground, _youLoseBackground;
    engine::Handle<engine::GameObject> settingScreen_;
    engine::Handle<engine::GameObject> ranking_;
    engine::Handle<engine::GameObject> guide_;
    engine::Handle<engine::GameObject> waitScreen_;
    bool waitReady_ = false;
    bool overSeen_ = false;
    bool tutorialSeen_ = false;
    bool summarySeen_ = false;
};

}  // namespace gameplay
