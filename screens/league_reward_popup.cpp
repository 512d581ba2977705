/*
 * Builds and runs two overlays: the reward popup for a beaten league and the victory effect. The
 * popup's Create wires up an inactive canvas and activates it last, which leads into OnEnable,
 * where time stops, the reward is claimed and the texts are filled. With nothing to claim, the
 * popup switches itself off there; otherwise it stays until its button calls GetRewards, which
 * destroys it. The effect needs no such handling: its Update moves the pieces, fades them and
 * destroys the canvas when its time is up.
 */
#include "screens/league_reward_popup.h"

#include <cmath>

#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "progression/coin_manager.h"
#include "progression/rank_manager.h"
#include "screens/screen_kit.h"

namespace gameplay {

// The beaten league comes from the argument, but the new one is RankManager's current league, so
// the promotion must already have happened when this is called. The highest league has nothing
// above it and gets its own line.
std::string UI_LeagueRewardPopup::Description(int topLeague) {
    std::string d = "You beat the <color=yellow>" +
                    std::string(RankManager::GetLeagueName(topLeague)) + " League</color>!";
    if (topLeague == RankManager::highestLeague)
        d += "\nKeep fighting and master all skills!";
    else
        d += "\nNow you've ranked up to\nthe <color=yellow>" +
             std::string(RankManager::GetLeagueName()) + " League.";
    return d;
}

UI_LeagueRewardPopup& UI_LeagueRewardPopup::Create(engine::World& world) {
    engine::Canvas& canvas = hud::MakeCanvas(world, "LeagueRewardPopup", screens::kOverPopupOrder);
    engine::GameObject& obj = canvas.gameObject();
    // Kept inactive while the parts are built, because enabling is what claims the reward.
    obj.SetActive(false);
    engine::Transform& top = canvas.transform();
    hud::Scrim(top);
    engine::RectTransform& card = screens::PanelCard(top, {880.f, 820.f});
    engine::Transform& c = card.transform();
    screens::Title(c, "LEAGUE CHAMPION", 320.f).color = palette::kGold;
    engine::RectTransform& icon = hud::Rect(c, "icon", {0.5f, 0.5f}, {180.f, 180.f}, {0.f, 160.f});
    auto& img = icon.gameObject().AddComponent<engine::UiImage>();
    img.preserveAspect = true;
    img.raycastTarget = false;
    engine::RectTransform& desc = hud::Rect(c, "desc", {0.5f, 0.5f}, {800.f, 170.f}, {0.f, -30.f});
    engine::UiText& d =
        hud::Label(desc.transform(), "", palette::kBodySize, false, palette::kPaper);
    d.horizontalOverflow = engine::UiText::HorizontalOverflow::Wrap;
    engine::RectTransform& coins =
        hud::Rect(c, "coins", {0.5f, 0.5f}, {800.f, 100.f}, {0.f, -165.f});
    // Prepares the label for the sprite tag that OnEnable puts in front of the amount.
    engine::UiText& ct = hud::Label(coins.transform(), "", 80.f, true, palette::kGold);
    screens::UseCoinSprite(ct);
    hud::Button get = hud::MakeButton(c, "claim", "Claim", palette::kConfirmButton, {0.5f, 0.5f},
                                      {520.f, 130.f}, {0.f, -310.f});
    auto& popup = obj.AddComponent<UI_LeagueRewardPopup>();
    popup._imgIcon = &icon.gameObject();
    popup._txtDesc = &d;
    popup._txtCoins = &ct;
    popup._btnGetReward = &get.button->gameObject();
    popup.card_ = &card.gameObject();
    popup.built_ = true;
    engine::Handle<UI_LeagueRewardPopup> h(&popup);
    get.button->onClick.Subscribe([h] {
        if (auto* p = h.Get()) p->GetRewards();
    });
    // Must stay after the handles, built_ and the subscription: OnEnable returns early without
    // built_ and writes its texts through those handles. The popup may come back inactive if there
    // was no reward.
    obj.SetActive(true);
    return popup;
}

void UI_LeagueRewardPopup::OnEnable() {
    if (!built_) return;
    engine::Time::SetTimeScale(0.f);
    const int top = RankManager::youTopLeague;
    // The claimed amount is kept in _rewards, since the coin text and rewards() need it after the
    // claim.
    _rewards = RankManager::ClaimTopLeagueReward(top);
    if (_rewards <= 0) {
        // Switching off leads to OnDisable, which lets time run again after the stop above.
        gameObject().SetActive(false);
        return;
    }
    // The coins are credited before the button is pressed, so GetRewards must not credit them
    // again.
    CoinManager::GetCoins(_rewards, true);
    if (auto* i = _imgIcon.Get())
        i->GetComponent<engine::UiImage>()->sprite =
            hud::OrPlaceholder(RankManager::GetLeagueIcon(), "the league icon");
    if (auto* t = _txtDesc.Get()) t->text = Description(top);
    if (auto* t = _txtCoins.Get()) t->text = "<sprite index=0>" + hud::GroupDigits(_rewards);
}

void UI_LeagueRewardPopup::OnDisable() {
    // Sets normal speed whatever the scale was before the popup opened.
    engine::Time::SetTimeScale(1.f);
}

void UI_LeagueRewardPopup::GetRewards() {
    // The flag makes a second call harmless, so the object is passed to Destroy once.
    if (closed_) return;
    closed_ = true;
    if (auto* b = _btnGetReward.Get()) b->GetComponent<engine::UiButton>()->interactable = false;
    world().Destroy(gameObject());
}

engine::UiText* UI_LeagueRewardPopup::descText() const {
    return _txtDesc.Get();
}

// Victory effect -------------------------------------------------------------------------------

engine::GameObject& EffectLevelComplete::Create(engine::World& world) {
    engine::Canvas& canvas = hud::MakeCanvas(world, "eff_levelComplete", 15);
    // The effect is only for show, so neither the canvas nor its group takes the pointer from what
    // lies below.
    canvas.acceptsPointer = false;
    engine::Transform& top = canvas.transform();
    auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    engine::RectTransform& rays = hud::Rect(top, "rays", {0.5f, 0.5f}, {10.f, 10.f}, {0.f, 120.f});
    // Twelve rays 30 degrees apart close the full circle. Each has its pivot at the bottom middle,
    // so it turns about the shared centre and points outwards; turning the parent turns them all.
    for (int i = 0; i < 12; ++i) {
        engine::RectTransform& ray = hud::Rect(rays.transform(), "ray", {0.5f, 0.5f},
                                               {70.f, 1500.f}, {0.f, 0.f}, {0.5f, 0.f});
        hud::Slab(ray.gameObject(), palette::Rgb(0xF2B233, 0.16f)).raycastTarget = false;
        ray.SetRotation(i * 30.f);
    }
    for (int i = 0; i < 28; ++i) {
        const float a = i * 2.39996f;  // golden angle: an even scatter
        // The radius grows from 180 for the first piece to 882 for the last. The height is scaled
        // by 0.6, which flattens the spiral into a wide oval around y = 120.
        const float r = 180.f + 26.f * i;
        engine::RectTransform& bit = hud::Rect(top, "confetti", {0.5f, 0.5f}, {26.f, 14.f},
                                               {std::cos(a) * r, 120.f + std::sin(a) * r * 0.6f});
        const glm::vec4 c = palette::FighterColor(i, false);
        hud::Slab(bit.gameObject(), c, 4.f).raycastTarget = false;
        // Multiplying by 57 turns radians into degrees, near enough to give the pieces different
        // starting tilts.
        bit.SetRotation(a * 57.f);
    }
    canvas.gameObject().AddComponent<EffectLevelComplete>();
    return canvas.gameObject();
}

void EffectLevelComplete::Update() {
    // Unscaled time keeps the effect moving even while the time scale is 0.
    t_ += engine::Time::unscaledDeltaTime();
    for (engine::Transform* c : transform().children()) {
        auto* rt = c->gameObject().GetComponent<engine::RectTransform>();
        // The name tells the two kinds of child apart. Any other direct child falls and spins like
        // confetti, and it needs a RectTransform because rt is used without a check.
        if (c->gameObject().name() == "rays") {
            rt->SetRotation(t_ * 20.f);
        } else {
            glm::vec2 p = rt->anchoredPosition();
            // At 220 units a second, a piece drops 660 over the three seconds.
            rt->SetAnchoredPosition({p.x, p.y - 220.f * engine::Time::unscaledDeltaTime()});
            rt->SetRotation(rt->rotation() + 240.f * engine::Time::unscaledDeltaTime());
        }
    }
    // Alpha stays at 1 until 2.2 seconds, is 0.5 at 2.6 and reaches 0 at 3, just as the object is
    // destroyed.
    if (auto* g = gameObject().GetComponent<engine::CanvasGroup>())
        g->alpha = std::clamp((kSeconds - t_) / 0.8f, 0.f, 1.f);
    if (t_ >= kSeconds) world().Destroy(gameObject());
}

}  // namespace gameplay
