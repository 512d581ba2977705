// The stats screen: one bar per upgrade (Attack, Defense) with its level, points now and
// after, and price. A purchase flashes the bar, plays the stat-up sound and makes the lobby
// fighter react (an attack, or a shield pose). On the first visit a tutorial makes the
// first Attack upgrade free and hides the back button until it is bought. A price the
// player cannot pay shakes and says so; nothing is paid.
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/image.h"

namespace engine {
class GameObject;
class Transform;
class UiImage;
class UiText;
class World;
}  // namespace engine

namespace gameplay {

class Player;
class UI_InfoBubble;

class UI_StatUpgradeBar final : public engine::Component {
  public:
    enum class Stat {
        Attack = 0,
        AttackPushPow = 1,
        Defense = 2,
        Weight = 3,
        Critical = 4,
        Stamina = 5
    };

    engine::Handle<engine::UiImage> img_icon;
    engine::Handle<engine::UiText> txt_title, txt_point, txt_next_point, txt_next_lv, txt_cost;
    engine::Handle<engine::UiText> txt_message;  // why a press bought nothing
    engine::Handle<UI_InfoBubble> _infoBubble;
    engine::Handle<engine::UiImage> _upEffect;
    Stat stat = Stat::Attack;
    engine::ImagePtr icon;
    std::string info;

    std::string _title;
    int _lv = 1;
    int _cost = 0;
    float _point = 0.f, _nextPoint = 0.f;

    static UI_StatUpgradeBar& Create(engine::Transform& parent, Stat stat, float y);

    void UpdateStat();
    void SetCost(int cost);
    void OnPressUpgrade();
    void ShowInfo();

    void Start() override;

  private:
    engine::Routine Flash();
    engine::Routine Refused();
};

class StatsUpgradeTutorial final : public engine::Component {
  public:
    engine::Handle<UI_StatUpgradeBar> _attackStatBar;
    engine::Handle<engine::GameObject> btn_back;
    std::vector<engine::Handle<engine::GameObject>> marks;  // the note and arrow it shows

    void OnEnable() override;
    void PassTutorial();

  private:
    engine::Routine Run();
};

class LobbyStats final : public engine::Component {
  public:
    engine::Handle<engine::GameObject> eff_StatUp;
    engine::Handle<Player> _player;
    engine::Handle<engine::GameObject> _tutorial;

    // The hidden screen. Transient reference.
    static LobbyStats& Create(engine::World& world);

    UI_StatUpgradeBar* bar(UI_StatUpgradeBar::Stat stat) const;
    void OnStatUp(const std::string& stat);
    void OnPressBack();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace gameplay
