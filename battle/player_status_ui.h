// The fighters' status displays: a bar floating above each fighter (health with a trailing
// damage fill, dash stamina in whole blocks, name tag, and an edge marker with the avatar
// while the fighter is off screen) and a life panel per fighter in the battle screen's
// row (avatar and one icon per life). PlayerStatusUIController ties both to one fighter.
//
// Per frame of the controller (after the first frame's end):
//   fighter out, lives left    bar hidden (waiting to respawn)
//   otherwise                  bar shown, UpdateBar(); lives compared with last frame's
//   no life left               bar hidden until the fighter has lives again (a retry)
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/image.h"
#include "engine/ui/ui_text.h"

namespace engine {
class RectTransform;
class UiImage;
class UiText;
class Transform;
}  // namespace engine

namespace gameplay {

class Player;

class UI_PlayerHPBar final : public engine::Component {
  public:
    static constexpr glm::vec2 kSize{220.f, 120.f};  // canvas units, pivot at the bottom

    glm::vec3 Offset{0.f, 1.6f, 0.f};   // world offset from the fighter to the bar's anchor
    float _offscreenMarkOffset = 0.2f;  // world units inside the view edge
    float markerMargin = 110.f;         // canvas units the marker and avatar keep inside

    // Builds the bar's parts under `parent` (the HP bar container).
    static UI_PlayerHPBar& Create(engine::Transform& parent);

    void SetPlayer(Player& player, const std::string& playerName);
    void SetColor(const glm::vec4& color);
    void SetAvatar(const engine::ImagePtr& avatar, const glm::vec4& color);
    void SetShowName(bool show);
    void SetShowHPBar(bool show);
    void SetShowOffScreenMark(bool show);
    void UpdateBar();

    // Inspection (tests) ----------------------------------------------------------------
    bool frameShown() const;
    bool nameShown() const;
    bool markerShown() const;
    float markerAngle() const;
    float greenFill() const;
    float redFill() const;
    float staminaFill() const;
    glm::vec2 position() const;  // anchored position in the container, canvas units
    engine::UiText* nameText() const { return _nameText.Get(); }

    void Update() override;

  private:
    engine::Handle<Player> _player;
    engine::Handle<engine::RectTransform> root_;
    engine::Handle<engine::UiImage> _baseBar;
    engine::Handle<engine::UiImage> _greenBar;
    engine::Handle<engine::UiImage> _redBar;
    engine::Handle<engine::UiImage> _stmBar;
    engine::Handle<engine::UiImage> _offscreenMark;
    engine::Handle<engine::UiImage> _avatar;
    engine::Handle<engine::UiImage> avatarPicture_;
    engine::Handle<engine::UiText> _nameText;
    engine::Handle<engine::RectTransform> namePlate_;
    float _stmBlockSize = 1.f / 3.f;
    bool _isShowHpBar = true;
    bool _isShowOffScreenMark = true;
    float _prevHp = 1.f;
};

class UIPlayerLifePanel final : public engine::Component {
  public:
    static constexpr glm::vec2 kSize{240.f, 100.f};
    static constexpr glm::vec4 kLostColor{0.8f, 0.8f, 0.8f, 0.8f};

    // Builds a panel with `lifes` icons under `parent` (the life panel container).
    static UIPlayerLifePanel& Create(engine::Transform& parent, int lifes);

    void SetAvatar(const engine::ImagePtr& sprite);
    void SetAvatarColor(const glm::vec4& color);
    void SetLifeColor(const glm::vec4& color);
    void LifeDecrease();
    void GetLife();
    void Revive();

    int lifes() const { return _lifes; }
    int iconCount() const { return static_cast<int>(LifeImages.size()); }
    glm::vec4 iconColor(int i) const;

  private:
    engine::Handle<engine::UiImage> _panel;
    engine::Handle<engine::UiImage> _avatarImage;
    std::vector<engine::Handle<engine::UiImage>> LifeImages;
    int _lifes = 0;
    glm::vec4 _color{1.f};
};

class PlayerStatusUIController final : public engine::Component {
  public:
    engine::Handle<Player> _player;

    // A controller for `player` with its bar and life panel under the battle screen's
    // containers; null without a battle screen.
    static PlayerStatusUIController* Create(engine::World& world, Player& player,
                                            const glm::vec4& color, const std::string& name);

    void SetPlayer(Player& player) { _player = &player; }
    void CreateHPBar(const glm::vec4& color, const std::string& name);
    void CreateLifePanel(const glm::vec4& color);

    UI_PlayerHPBar* hpBar() const { return _hpBar.Get(); }
    UIPlayerLifePanel* lifePanel() const { return _lifePanel.Get(); }
    Player* player() const;

    void Start() override;

  private:
    engine::Routine OffScreenSwitch();
    engine::Routine Refresh();
    void ShowBar(bool show);

    engine::Handle<UI_PlayerHPBar> _hpBar;
    engine::Handle<UIPlayerLifePanel> _lifePanel;
    int _prevLife = 0;
};

}  // namespace gameplay
