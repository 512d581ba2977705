// The skill screen: every catalogue skill as a box (card, level, level bar, power), the two
// equipment slots, the paid spin, the free spins after a rewarded advert (five a day) and
// the first visit's free tutorial spin; a spin shows ten cards flying into a grid, then a
// summary of what each touched skill gained. The gacha level shows with its progress bar.
//
//   spin     coins paid -> cards drawn -> result screen -> counts saved -> tap -> summary
//            -> tap -> back to the panel, whose boxes show NEW and LV UP
//   refused  too few coins: nothing paid, the price shakes and the panel says why
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/image.h"
#include "progression/skill_info.h"

namespace engine {
class GameObject;
class Transform;
class UiButton;
class UiImage;
class UiText;
class World;
}  // namespace engine

namespace gameplay {

// A card picture: icon, rarity frame and stars, name, NEW and LV UP labels, and the glow
// a card shows while it is still face down.
class UI_SkillCard final : public engine::Component {
  public:
    engine::Handle<engine::UiImage> _icon, _rarityFrame;
    engine::Handle<engine::UiText> _txtName;
    engine::Handle<engine::GameObject> _lbNew, _lbLvUp, _glowEffect;
    std::vector<engine::Handle<engine::GameObject>> _stars;
    int _rarity = 1;
    bool _isNew = false, _isLvUp = false;

    // A card of `size` (canvas units) under `parent`. Transient reference.
    static UI_SkillCard& Create(engine::Transform& parent, glm::vec2 size, bool withName);

    void SetIcon(const engine::ImagePtr& icon);
    void SetSkillName(const std::string& name);
    void SetRarity(int rarity);
    void SetIsNew(bool value);
    void SetIsLvUp(bool value);
    void HideCard();
    void Show();
    bool shown() const { return revealed_; }

  private:
    engine::Routine Reveal();
    bool revealed_ = true;
};

class UI_SkillBox final : public engine::Component {
  public:
    engine::Handle<engine::GameObject> _statsLock, _statsLevel, _lbPow, _inactiveMsk, _equipped;
    engine::Handle<engine::UiImage> _lvBar;
    engine::Handle<engine::UiText> _lbPowText, _lbLevel, _lbLevelText;
    engine::Handle<UI_SkillCard> _card;
    engine::Handle<engine::UiButton> _button;
    SkillInfoPtr _info;
    engine::Event<SkillInfoPtr> onSelected, onEquipped;
    int _oldLv = -1, _oldCount = -1, _oldPow = -1;
    bool _isMax = false;

    static UI_SkillBox& Create(engine::Transform& parent, const std::string& name);

    void SetCardInfo(SkillInfoPtr info);
    void UpdateInfo();
    bool isInfoUpdated() const;
    void OnClick();
    void Select(bool notify);
    void Equip(bool notify);
    void UnEquip();
    void SetInteractable(bool on);
    bool equipped() const;

    void OnDisable() override;
    void OnDestroy() override;

    // The selected and the equipped box, one each for all boxes.
    struct Shared {
        engine::Handle<UI_SkillBox> activeSelection, activeEquipped;
    };
    static Shared& shared();
};

class SkillGachaResultScreen final : public engine::Component {
  public:
    engine::Handle<engine::Transform> _cardContainer, _cardContainer2, _gridGroup;
    engine::Handle<engine::UiImage> _bgGlowEffect;
    float _glowRotSpd = 1.f;

    static SkillGachaResultScreen& Create(engine::World& world);
    void ShowResult(const std::vector<SkillInfoPtr>& list);
    int cardCount() const;
    bool allShown() const;

    void Update() override;  // turns the glow
    void OnDisable() override;

  private:
    engine::Routine Fly(engine::Handle<UI_SkillCard> card, int slot, float delay);
    engine::Routine Glow();
};

class UI_SkillUpBar final : public engine::Component {
  public:
    engine::Handle<UI_SkillCard> _skillCard;
    engine::Handle<engine::UiText> _txtName, _txtLv, _txtPow, _txtLvUpDesc;
    engine::Handle<engine::GameObject> _lbMax, _lvParent;
    engine::Handle<engine::UiImage> _lvBar;

    static UI_SkillUpBar& Create(engine::Transform& parent, float y);
    void SetSkill(const SkillInfo::LastUpdatedInfo& info);
    static float BarFill(int count);
    void OnEnable() override;

  private:
    engine::Routine Animate(SkillInfo::LastUpdatedInfo info);
    engine::Routine Appear();
};

class UI_SkillUpSummaryScreen final : public engine::Component {
  public:
    engine::Handle<engine::Transform> _grid, _lastGrid;
    float _time = 0.f;
    engine::Event<> onClose;

    // Hidden; shows SkillManager's last cards whenever it is enabled. Transient reference.
    static UI_SkillUpSummaryScreen& Create(engine::World& world, int sortingOrder);
    int rows() const;

    void OnEnable() override;
    void Update() override;

  private:
    engine::Routine List();
};

class LobbySkill;

class SkillGachaTutorial final : public engine::Component {
  public:
    engine::Handle<LobbySkill> panel;
    void OnEnable() override;
    void OnSpin();
    void PassTutorial();
};

class LobbySkill final : public engine::Component {
  public:
    static constexpr int kSpinPrice = 300;  // coins for ten cards

    engine::Handle<UI_SkillUpSummaryScreen> _skillUpSummary;
    engine::Handle<engine::Transform> _skillGrid;
    engine::Handle<engine::UiText> _gachaLvText, _skillDescText, _txtFreeCount, _txtMessage;
    engine::Handle<engine::UiImage> _gachaLvBar;
    engine::Handle<engine::UiButton> _btnFreeSpin, _btnSpin;
    engine::Handle<engine::GameObject> _tutorial, _btnBack;
    std::vector<engine::Handle<UI_SkillBox>> _boxList;
    engine::Handle<SkillGachaResultScreen> _resultScreen;
    int _activeSlot = 1;
    std::vector<engine::Handle<engine::UiImage>> _slots;  // slot 1 first

    static LobbySkill& Create(engine::World& world);

    void OnSpin(int cost);
    void OnFreeSpin();
    void SelectSkillSlot(int i);
    void OnPressBack();
    void Gacha();
    void ShowGachaResult(const std::vector<SkillInfoPtr>& list);
    void UpdateGachaLv();
    void CreateSkillBoxs();
    void UpdateSkillInfos();
    void UpdateAllSkillBoxInfo();
    void UpdateSkillDesc(const std::string& skillName, const std::string& skillDesc);
    void SetSkillSlotIcon(int slot, const engine::ImagePtr& icon);
    void OnSelected(const SkillInfoPtr& info);
    void OnEquipped(const SkillInfoPtr& info);
    void SetSkillToActiveSlot(const SkillInfoPtr& info);
    void UpdateEquipSkillBoxToActivSlot();
    UI_SkillBox* box(int id) const;
    // A spin is on screen (result or summary): a second spin waits.
    bool spinning() const { return spinning_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine FreeSpinButton();
    engine::Routine WaitResult();
    engine::Routine SlotPop(engine::Handle<engine::Transform> icon);
    engine::Routine Say(std::string text);
    engine::RoutineId slotAnim_ = 0, freeSpin_ = 0, say_ = 0;
    bool spinning_ = false;
};

}  // namespace gameplay
