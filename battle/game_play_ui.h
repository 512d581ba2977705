// GamePlayUI: the battle screen. One canvas holding the fighters' status bars and life
// panels, the human's combo counter, the two skill buttons, the countdown, the versus
// card, the hold-and-move hint and the short skill-name banner; it opens the retry screen
// from its template (the screens library fills it) and gives every fighter its status
// display once the battle has made them.
//
// Follows the live battle (GamePlay::Instance) every frame:
//   fighters made           one PlayerStatusUIController per fighter
//   intro with countdown    StartCountdown(), and ShowVS() below it (not in the tutorial)
//   fight start             hold-and-move hint until the first touch
//   retry screen asked for  ShowRetryScreen()
//   final blow (slow motion) a white flash over the screen, fading (not with reduced motion)
//   game over               life panels, bars and skill buttons hidden
#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
class Canvas;
class GameObject;
class Transform;
class UiText;
}  // namespace engine

namespace gameplay {

class Countdown;
class PlayerStatusUIController;
class UI_ComboCount;
class UI_CooldownIcon;
class UI_DamageNumberSpawner;
class UI_SkillButton;
class VSScreen;

class GamePlayUI final : public engine::Component {
  public:
    static constexpr int kSortingOrder = 10;
    static constexpr float kVsSeconds = 1.5f;
    static constexpr float kSkillNameSeconds = 1.2f;
    static constexpr float kFlashSeconds = 0.3f;    // real time
    static constexpr float kLifeRowY = -24.f;       // below the top edge
    static constexpr float kLifeRowTallY = -190.f;  // on a tall screen: under the pause button

    static GamePlayUI* Instance() { return instance_.Get(); }

    // Templates (the screens library fills them; empty: none is shown) ------------------
    engine::ObjectTemplate pf_retryScreen;

    // Operations -------------------------------------------------------------------------
    void ShowLifePanel(bool v);
    void StartCountdown();
    void ShowRetryScreen();
    void SkillButton(bool isActive);
    void ShowVS();
    UI_CooldownIcon* skillButton() const;
    // Shows `name` in the banner for a moment (a skill was fired).
    void ShowSkillName(const std::string& name);

    // Parts (transient pointers; null before Awake) ---------------------------------------
    engine::Canvas* canvas() const;
    engine::Transform* HPBarContainer() const;
    engine::Transform* LifePanelContainer() const;
    UI_SkillButton* skillButton(int slot) const;  // 1 or 2
    UI_ComboCount* comboCount() const;
    UI_DamageNumberSpawner* damageNumbers() const;
    Countdown* countdown() const;
    VSScreen* vsScreen() const;  // while the versus card shows
    engine::GameObject* retryScreen() const;
    engine::GameObject* holdAndMove() const;
    engine::GameObject* finalBlowFlash() const;  // shown while it fades
    engine::UiText* skillNameText() const;
    PlayerStatusUIController* statusOf(int playerId) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Build();
    void FollowBattle();
    void OnBattleStart();
    void OnGameOver();
    engine::Routine HideHintOnTouch();
    // A white flash over the screen that fades in kFlashSeconds (none with reduced motion).
    void FlashScreen();
    void TickFlash(float realDt);
    engine::Routine VsRoutine();
    engine::Routine SkillNameRoutine();

    static inline engine::Handle<GamePlayUI> instance_;

    engine::Handle<engine::GameObject> root_;
    engine::Handle<engine::GameObject> hpBars_;
    engine::Handle<engine::GameObject> lifePanels_;
    engine::Handle<engine::GameObject> _btnSkill1;
    engine::Handle<engine::GameObject> _btnSkill2;
    engine::Handle<engine::GameObject> _holdAndMove;
    engine::Handle<engine::GameObject> _retryScreen;
    engine::Handle<engine::GameObject> skillNameBanner_;
    engine::Handle<engine::UiText> skillName_;
    engine::Handle<UI_ComboCount> combo_;
    engine::Handle<UI_DamageNumberSpawner> damage_;
    engine::Handle<Countdown> countdown_;
    engine::Handle<VSScreen> vs_;
    std::vector<engine::Handle<PlayerStatusUIController>> status_;
    std::vector<int> statusIds_;
    bool countdownStarted_ = false;
    bool retryWasOpen_ = false;
    bool slowWasRunning_ = false;
    float flashLeft_ = 0.f;
    engine::Handle<engine::GameObject> flash_;
    bool subscribed_ = false;
    engine::RoutineId skillNameRoutine_ = 0;
};

}  // namespace gameplay
