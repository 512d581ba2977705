// The league on lobby screens: UI_LeagueDisplay (badge, "<name> League", place with its
// ordinal), UI_LeagueIcon (one league's badge and name) and UI_FreePlayLeagueSelection
// (a scrolling row of the ten leagues where only completed ones can be picked for a free
// battle; the others read "????" and stay dark).
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ScrollRect;
class Transform;
class UiButton;
class UiImage;
class UiText;
class World;
}  // namespace engine

namespace gameplay {

class UI_LeagueIcon final : public engine::Component {
  public:
    int league = 1;
    bool name2Lines = true;

    static UI_LeagueIcon& Create(engine::Transform& parent, glm::vec2 pos);
    void SetLeague(int value);
    void SetColor(const glm::vec4& image, const glm::vec4& text);

    engine::UiText* txtName() const;
    engine::UiImage* icon() const;
    engine::UiButton* button() const;

  private:
    engine::Handle<engine::UiImage> icon_;
    engine::Handle<engine::UiText> txtName_;
    engine::Handle<engine::UiButton> button_;
};

class UI_LeagueDisplay final : public engine::Component {
  public:
    static UI_LeagueDisplay& Create(engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos);
    // 1st, 2nd, 3rd, 4th ... 11th, 12th, 13th ... 21st; the number alone for num <= 0.
    static std::string AddOrdinal(int num);
    void Start() override;
    engine::UiText* nameText() const;
    engine::UiText* rankText() const;

  private:
    engine::Handle<engine::UiImage> _icon;
    engine::Handle<engine::UiText> _txtName, _txtRank;
};

class UI_FreePlayLeagueSelection final : public engine::Component {
  public:
    bool _unlockAllLeauge = false;

    static UI_FreePlayLeagueSelection& Create(engine::World& world);

    static int topLeague();
    void OnSelect(int leauge);
    void OnBack();

    UI_LeagueIcon* icon(int league) const;  // 1..10
    bool selectable(int league) const;
    float scrollPosition() const;

    void Start() override;
    void OnEnable() override;

  private:
    std::vector<engine::Handle<UI_LeagueIcon>> _icons;
    engine::Handle<engine::ScrollRect> _scrollRect;
    bool _selected = false;
    bool built_ = false;
};

}  // namespace gameplay
