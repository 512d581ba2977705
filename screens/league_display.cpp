/*
 * Builds the league widgets in code and fills them from RankManager. The Create functions make the
 * objects, add the component and store handles to the parts; texts and pictures are set
 * afterwards, by Start or SetLeague. The free-play panel leaves its Create inactive, so it has to
 * be activated to be seen, and Back hides it again. On starting, it labels its ten icons and
 * either subscribes a press or locks the icon, depending on the top league. A press then goes
 * through OnSelect to GameFlow, and enabling the panel scrolls the row to a fitting league.
 */
#include "screens/league_display.h"

#include <algorithm>

#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "progression/game_flow.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"
#include "screens/screen_kit.h"

namespace gameplay {
namespace {
// Icons are 240 wide, so a step of 260 leaves a gap of 20 between neighbours.
constexpr float kIconStep = 260.f;
constexpr glm::vec4 kLockedImage{0.1f, 0.1f, 0.1f, 1.f};
constexpr glm::vec4 kLockedText{0.5f, 0.5f, 0.5f, 1.f};
}  // namespace

// League icon ----------------------------------------------------------------------------

UI_LeagueIcon& UI_LeagueIcon::Create(engine::Transform& parent, glm::vec2 pos) {
    // The root carries the plate, the button and this component together, so the whole 240 by 330
    // area takes the press. The name stays empty until SetLeague runs.
    engine::RectTransform& root = hud::Rect(parent, "league", {0.f, 0.5f}, {240.f, 330.f}, pos);
    auto& hit = root.gameObject().AddComponent<engine::UiImage>();
    hit.color = palette::Rgb(0x3A4160);
    hit.sprite = hud::RoundedSprite(240, 330, 28);
    auto& button = root.gameObject().AddComponent<engine::UiButton>();
    auto& icon = root.gameObject().AddComponent<UI_LeagueIcon>();
    engine::RectTransform& img =
        hud::Rect(root.transform(), "icon", {0.5f, 1.f}, {170.f, 170.f}, {0.f, -105.f});
    icon.icon_ = &img.gameObject().AddComponent<engine::UiImage>();
    icon.icon_.Get()->preserveAspect = true;
    // The badge leaves the pointer to the plate beneath it, which carries the button.
    icon.icon_.Get()->raycastTarget = false;
    engine::RectTransform& name =
        hud::Rect(root.transform(), "name", {0.5f, 0.f}, {230.f, 110.f}, {0.f, 70.f});
    icon.txtName_ = &hud::Label(name.transform(), "", palette::kSmallSize, true, palette::kPaper);
    icon.button_ = &button;
    return icon;
}

// Refreshes badge and name together but leaves the colours alone. Set name2Lines before calling:
// changing it later does not rebuild the text.
void UI_LeagueIcon::SetLeague(int value) {
    league = value;
    if (auto* i = icon_.Get())
        i->sprite = hud::OrPlaceholder(RankManager::GetLeagueIcon(value), "a league icon");
    if (auto* t = txtName_.Get())
        t->text =
            std::string(RankManager::GetLeagueName(value)) + (name2Lines ? "\n" : " ") + "League";
}

// Tints the badge and the text only. The button keeps its state, so locking an icon also needs
// interactable cleared, as the selection's Start does.
void UI_LeagueIcon::SetColor(const glm::vec4& image, const glm::vec4& text) {
    if (auto* i = icon_.Get()) i->color = image;
    if (auto* t = txtName_.Get()) t->color = text;
}

engine::UiText* UI_LeagueIcon::txtName() const {
    return txtName_.Get();
}
engine::UiImage* UI_LeagueIcon::icon() const {
    return icon_.Get();
}
engine::UiButton* UI_LeagueIcon::button() const {
    return button_.Get();
}

// League display ------------------------------------------------------------------------------

std::string UI_LeagueDisplay::AddOrdinal(int num) {
    // Zero and negative numbers get no suffix, which also keeps the remainders below from being
    // negative.
    if (num <= 0) return std::to_string(num);
    // The last two digits decide first, because 11 to 13 take "th" whatever the last digit is. 112
    // gives h = 12 and stays "112th"; 122 gives h = 22, reaches the switch and becomes "122nd".
    const int h = num % 100;
    const char* suffix = "th";
    if (h < 11 || h > 13) {
        switch (num % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(num) + suffix;
}

UI_LeagueDisplay& UI_LeagueDisplay::Create(engine::Transform& parent, glm::vec2 anchor,
                                           glm::vec2 pos) {
    engine::RectTransform& root = hud::Rect(parent, "league display", anchor, {520.f, 150.f}, pos);
    hud::Slab(root.gameObject(), palette::kNight, 28.f).raycastTarget = false;
    auto& d = root.gameObject().AddComponent<UI_LeagueDisplay>();
    // With the pivot on the left edge, the badge spans 15 to 135 and the texts start at 150,
    // ending at 510 inside the 520 wide slab.
    engine::RectTransform& icon =
        hud::Rect(root.transform(), "icon", {0.f, 0.5f}, {120.f, 120.f}, {15.f, 0.f}, {0.f, 0.5f});
    d._icon = &icon.gameObject().AddComponent<engine::UiImage>();
    d._icon.Get()->preserveAspect = true;
    engine::RectTransform& name =
        hud::Rect(root.transform(), "name", {0.f, 0.5f}, {360.f, 60.f}, {150.f, 28.f}, {0.f, 0.5f});
    d._txtName = &hud::Label(name.transform(), "", palette::kBodySize, true, palette::kPaper,
                             engine::TextAnchor::MiddleLeft);
    engine::RectTransform& rank = hud::Rect(root.transform(), "rank", {0.f, 0.5f}, {360.f, 50.f},
                                            {150.f, -30.f}, {0.f, 0.5f});
    d._txtRank = &hud::Label(rank.transform(), "", palette::kSmallSize, false, palette::kGold,
                             engine::TextAnchor::MiddleLeft);
    return d;
}

// Reads RankManager once, so a rank that changes later is not picked up here. A rank of 3 reads
// "3rd place".
void UI_LeagueDisplay::Start() {
    if (auto* i = _icon.Get())
        i->sprite = hud::OrPlaceholder(RankManager::GetLeagueIcon(), "the league icon");
    if (auto* t = _txtName.Get()) t->text = std::string(RankManager::GetLeagueName()) + " League";
    if (auto* t = _txtRank.Get()) t->text = AddOrdinal(RankManager::youRank()) + " place";
}

engine::UiText* UI_LeagueDisplay::nameText() const {
    return _txtName.Get();
}
engine::UiText* UI_LeagueDisplay::rankText() const {
    return _txtRank.Get();
}

// Free-play selection ---------------------------------------------------------------------------

UI_FreePlayLeagueSelection& UI_FreePlayLeagueSelection::Create(engine::World& world) {
    engine::Canvas& canvas =
        hud::MakeCanvas(world, "FreePlayLeagueSelection", screens::kPopupOrder);
    engine::GameObject& obj = canvas.gameObject();
    obj.SetActive(false);
    engine::Transform& top = canvas.transform();
    hud::Scrim(top);
    engine::RectTransform& card = screens::PanelCard(top, {1000.f, 640.f});
    screens::Title(card.transform(), "FREE PLAY", 245.f);
    engine::RectTransform& view =
        hud::Rect(card.transform(), "view", {0.5f, 0.5f}, {940.f, 350.f}, {0.f, -10.f});
    view.gameObject().AddComponent<engine::RectMask2D>();
    auto& hit = view.gameObject().AddComponent<engine::UiImage>();
    // Fully transparent: the image is there to give the view a surface for the pointer between the
    // icons, not to be seen.
    hit.color = glm::vec4(0.f);
    // Ten steps of 260 plus 20 make 2620, of which the view shows 940, so 1680 can be scrolled.
    // This width, the loop below and the factor in OnEnable all assume ten icons and must change
    // together.
    engine::RectTransform& content =
        hud::Rect(view.transform(), "content", {0.f, 0.5f}, {kIconStep * 10 + 20.f, 340.f},
                  {0.f, 0.f}, {0.f, 0.5f});
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = true;
    scroll.vertical = false;
    auto& sel = obj.AddComponent<UI_FreePlayLeagueSelection>();
    sel._scrollRect = &scroll;
    // Positions run from 140 for k = 0 to 2480 for k = 9. Index k holds league k + 1, which Start
    // and icon() rely on.
    for (int k = 0; k < 10; ++k) {
        UI_LeagueIcon& icon =
            UI_LeagueIcon::Create(content.transform(), {140.f + k * kIconStep, 0.f});
        sel._icons.emplace_back(&icon);
    }
    hud::Button back =
        hud::MakeButton(card.transform(), "back", "Back", palette::kCloseButton, {0.5f, 0.5f},
                        {360.f, 110.f}, {0.f, -250.f}, palette::kBodySize);
    // The callback holds a handle instead of a reference, so a press after the panel is gone finds
    // null and does nothing.
    engine::Handle<UI_FreePlayLeagueSelection> h(&sel);
    back.button->onClick.Subscribe([h] {
        if (auto* s = h.Get()) s->OnBack();
    });
    sel.built_ = true;
    return sel;
}

int UI_FreePlayLeagueSelection::topLeague() {
    return RankManager::youTopLeague;
}

// The locks are decided once here, so _unlockAllLeauge must be set before this runs for the icons
// to open up.
void UI_FreePlayLeagueSelection::Start() {
    engine::Handle<UI_FreePlayLeagueSelection> h(this);
    for (size_t k = 0; k < _icons.size(); ++k) {
        UI_LeagueIcon* icon = _icons[k].Get();
        if (!icon) continue;
        const int league = static_cast<int>(k) + 1;
        icon->league = league;
        icon->SetLeague(league);
        if (selectable(league)) {
            icon->button()->onClick.Subscribe([h, league] {
                if (auto* s = h.Get()) s->OnSelect(league);
            });
        } else {
            // SetLeague has already written the real name, so this replacement has to come after
            // it.
            if (auto* t = icon->txtName()) t->text = "????";
            icon->SetColor(kLockedImage, kLockedText);
            icon->button()->interactable = false;
        }
    }
}

void UI_FreePlayLeagueSelection::OnEnable() {
    if (!built_) return;
    // During free play the row opens at the league being played, otherwise at the highest
    // completed one.
    const bool freePlay = GamePlayManager::play_mode == GamePlayManager::PlayMode::FreePlay;
    const int l = freePlay ? GamePlayManager::play_league() : topLeague();
    // Ten icons have nine steps between them, so each league adds about 1/9: league 1 gives 0,
    // league 4 gives 0.333 and league 10 gives 0.999. The max keeps a top league of 0 at the left
    // end.
    if (auto* s = _scrollRect.Get())
        s->SetHorizontalNormalizedPosition(std::max(0, l - 1) * 0.111f);
}

// With a top league of 3, leagues 1 to 3 pass and 4 does not.
bool UI_FreePlayLeagueSelection::selectable(int league) const {
    return _unlockAllLeauge || league <= topLeague();
}

// Checks the lock again because callers can reach this without a button. The latch is set before
// the move, so a second press cannot start another one; a refused league does not set it.
void UI_FreePlayLeagueSelection::OnSelect(int leauge) {
    if (_selected || !selectable(leauge)) return;
    _selected = true;
    if (GameFlow* flow = GameFlow::For("free play")) flow->GoToFreePlaylMode(leauge);
}

void UI_FreePlayLeagueSelection::OnBack() {
    gameObject().SetActive(false);
}

UI_LeagueIcon* UI_FreePlayLeagueSelection::icon(int league) const {
    // Leagues count from 1 and the vector from 0; a number outside the row gives null.
    if (league < 1 || league > static_cast<int>(_icons.size())) return nullptr;
    return _icons[static_cast<size_t>(league - 1)].Get();
}

float UI_FreePlayLeagueSelection::scrollPosition() const {
    return _scrollRect ? _scrollRect.Get()->horizontalNormalizedPosition() : 0.f;
}

}  // namespace gameplay
