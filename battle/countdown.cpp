/*
 * Builds and runs two pieces of the battle intro: a timed countdown and a card comparing points.
 * The countdown derives its step, pop scale and fade from one elapsed time, t_, which Update
 * advances, and the rim labels then copy the front label's result. The card is laid out in Create
 * and filled once in Start, which reads static points from RankManager and GamePlayManager, so
 * those have to be set by then.
 */
#include "battle/countdown.h"

#include <algorithm>
#include <cmath>

#include "battle/game_play.h"
#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"

namespace gameplay {
namespace {
const std::string kSteps[] = {"3", "2", "1", "FIGHT!"};
constexpr float kCardY = -300.f;
constexpr float kCardScale = 0.8f;
}  // namespace

Countdown& Countdown::Create(engine::Transform& parent) {
    engine::RectTransform& root =
        hud::Rect(parent, "countdown", {0.5f, 0.5f}, {1000.f, 400.f}, {0.f, 80.f});
    auto& c = root.gameObject().AddComponent<Countdown>();
    // An ink rim all round under the shadowed digits: they read over a white floor too.
    constexpr float kRim = 5.f;
    const glm::vec2 rims[] = {{kRim, kRim}, {-kRim, kRim}, {kRim, -kRim}, {-kRim, -kRim}};
    for (size_t i = 0; i < c.rim_.size(); ++i) {
        engine::UiText& r = hud::Label(root.transform(), "", 260.f, true, palette::kInk);
        r.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(rims[i]);
        c.rim_[i] = &r;
    }
    c.text_ = &hud::ShadowLabel(root.transform(), "", 260.f, palette::kPaper, 12.f);
    return c;
}

const std::string& Countdown::shownText() const {
    // Static, because the function returns a reference, which must stay valid after the call when
    // the label is gone.
    static const std::string none;
    return text_ ? text_.Get()->text : none;
}

void Countdown::Update() {
    t_ += engine::Time::deltaTime();
    engine::UiText* text = text_.Get();
    if (!text) return;
    // At 2.4 s the step is 2, which shows "1". The clamp keeps a long frame past 4 s from indexing
    // beyond the last entry.
    const int step = std::min(3, static_cast<int>(t_ / kStepSeconds));
    if (text->text != kSteps[step]) text->text = kSteps[step];
    // The flag makes Go run once although step 3 spans many frames.
    if (step == 3 && !went_) {
        went_ = true;
        Go();
    }
    // Each step pops in large and settles, the digits fading near their end.
    const float u = t_ - step * kStepSeconds;
    // The extra 0.6 runs down over 0.18 s: the scale is 1.6 at u = 0, 1.3 at 0.09, and 1 from 0.18
    // on.
    const float pop = 1.f + 0.6f * std::max(0.f, 1.f - u / 0.18f);
    transform().SetLocalScale(glm::vec3(pop, pop, 1.f));
    text->fontSize = step == 3 ? 220.f : 260.f;
    text->color = step == 3 ? palette::kGold : palette::kPaper;
    // Digits stay opaque until 0.75 s into their step, then fade: alpha is 0.4 at u = 0.9. The
    // last step does not fade.
    text->color.a = step < 3 ? std::clamp((1.f - u) / 0.25f, 0.f, 1.f) : 1.f;
    // The rim takes the front's size and alpha but keeps its own ink colour, so it fades together
    // with the digits.
    for (auto& h : rim_)
        if (engine::UiText* r = h.Get()) {
            if (r->text != text->text) r->text = text->text;
            r->fontSize = text->fontSize;
            r->color.a = text->color.a;
        }
    if (t_ >= kLength) OnCountdownEnded();
}

void Countdown::OnCountdownEnded() {
    world().Destroy(gameObject());
}

// Versus card ---------------------------------------------------------------------------

VSScreen& VSScreen::Create(engine::Transform& parent) {
    engine::RectTransform& root =
        hud::Rect(parent, "vs screen", {0.5f, 0.5f}, {960.f, 360.f}, {0.f, kCardY});
    // Below the countdown's digits, which share the intro with it.
    root.transform().SetLocalScale(glm::vec3(kCardScale, kCardScale, 1.f));
    // The card is for display, so its slab is kept out of raycasts.
    hud::Slab(root.gameObject(), palette::kDarkPanel.fill, 28.f).raycastTarget = false;
    auto& vs = root.gameObject().AddComponent<VSScreen>();
    // Builds one side around x and hands the picture object and points label back through the
    // handle references, for Start to fill.
    auto side = [&](float x, engine::Handle<engine::GameObject>& pic,
                    engine::Handle<engine::UiText>& bp) {
        engine::RectTransform& disc =
            hud::Rect(root.transform(), "avatar", {0.5f, 0.5f}, {200.f, 200.f}, {x, 40.f});
        hud::Slab(disc.gameObject(), palette::Rgb(0x3A4160)).sprite = hud::DiscSprite();
        engine::RectTransform& p = hud::Fill(disc.transform(), "picture", 10.f);
        p.gameObject().AddComponent<engine::UiImage>().preserveAspect = true;
        pic = &p.gameObject();
        engine::RectTransform& t =
            hud::Rect(root.transform(), "bp", {0.5f, 0.5f}, {360.f, 70.f}, {x, -120.f});
        bp = &hud::Label(t.transform(), "", palette::kBodySize, true, palette::kGold);
    };
    side(-260.f, vs.p1_, vs.bpText1_);
    side(260.f, vs.p2_, vs.bpText2_);
    engine::RectTransform& mid = hud::Rect(root.transform(), "vs", {0.5f, 0.5f}, {200.f, 160.f});
    hud::ShadowLabel(mid.transform(), "VS", 120.f, palette::kPaper);
    return vs;
}

void VSScreen::Start() {
    // The image component is used unchecked because Create puts one on both picture objects.
    if (engine::GameObject* p = p1_.Get())
        p->GetComponent<engine::UiImage>()->sprite = hud::Avatar(nullptr, "stickman", false);
    if (engine::UiText* t = bpText1_.Get())
        t->text = std::to_string(RankManager::youRankPoints) + " BP";
    if (engine::GameObject* p = p2_.Get()) {
        auto* img = p->GetComponent<engine::UiImage>();
        img->sprite = hud::Avatar(nullptr, "stickman", true);
        img->color = {1.f, 0.f, 0.f, 1.f};
    }
    if (engine::UiText* t = bpText2_.Get()) t->text = std::to_string(GamePlayManager::aiBP) + " BP";
}

}  // namespace gameplay
