// The human's two skill buttons: each shows the icon of the skill in its slot with a
// radial cooldown fill, half transparent while the slot recharges and opaque when it is
// ready, and fires the slot when pressed during the fight. UI_SkillIcon is the plain icon
// holder of the skill screens.
//
// Button start-up: icon hidden, 0.25 s, the battle's fighters made, the human found (none:
// the button goes), icon and cooldown of its slot; in the lobby it shows now, in a battle
// with the first touch of the fight.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/image.h"
#include "fighter/cooldown.h"

namespace engine {
class Transform;
class UiImage;
}  // namespace engine

namespace gameplay {

class Cooldown;
class Player;

class UI_CooldownIcon final : public engine::Component {
  public:
    static constexpr float kReadyFill = 0.99f;

    // Builds the icon's parts on `obj` (a UI object of the button's size).
    static UI_CooldownIcon& Create(engine::GameObject& obj);

    void SetIcon(const engine::ImagePtr& icon);
    // Follows `cooldown`'s progress (stops following the previous one); null: none.
    void SetCooldown(Cooldown* cooldown);
    void OnCoolingDown(float progress);

    float fill() const;
    glm::vec4 iconColor() const;
    bool ready() const { return fill() >= kReadyFill; }
    Cooldown* cooldown() const { return cooldown_.Get(); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Listen();
    void StopListening();

    engine::Handle<engine::UiImage> _skillIcon;
    engine::Handle<engine::UiImage> dimIcon_;
    engine::Handle<engine::UiImage> ring_;
    engine::Handle<Cooldown> cooldown_;
    engine::ListenerId listener_ = 0;
};

class UI_SkillButton final : public engine::Component {
  public:
    static constexpr float kSize = 190.f;
    int slot = 1;
    engine::Handle<Player> player;

    // Builds a button for `slot` under `parent`.
    static UI_SkillButton& Create(engine::Transform& parent, int slot, glm::vec2 anchor,
                                  glm::vec2 pos);

    void UseSkill();
    void UpdateSkill();
    UI_CooldownIcon* cooldownIcon() const { return _uiCooldownIcon.Get(); }
    bool iconShown() const;

    void Start() override;

  private:
    engine::Routine StartUp();
    void ShowIcon(bool show);
    engine::ImagePtr IconOfSlot() const;

    engine::Handle<UI_CooldownIcon> _uiCooldownIcon;
};

class UI_SkillIcon final : public engine::Component {
  public:
    engine::Handle<engine::UiImage> _icon;
    engine::Handle<engine::UiImage> _base;

    void SetIcon(const engine::ImagePtr& icon);
    void SetColor(const glm::vec4& color);
    void Awake() override;  // _base from its own object when not set
};

}  // namespace gameplay
