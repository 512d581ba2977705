/*
 * Listens for combo events and shows the running count on a panel that pops at each update. Create
 * builds a root carrying the component, and under it a panel carrying both texts and the scale
 * motion. ShowCombo and Hide switch the panel, not the root, so the subscriptions, which follow
 * OnEnable and OnDisable, survive while the counter is hidden. Texts and panel are reached through
 * handles, and a missing one is skipped.
 */
#include "battle/combo_count.h"

#include <algorithm>
#include <cstdio>

#include "battle/game_play.h"
#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "fighter/player_event.h"
#include "presentation/motion/add_scale_to.h"

namespace gameplay {

UI_ComboCount& UI_ComboCount::Create(engine::Transform& parent) {
    engine::RectTransform& root =
        hud::Rect(parent, "combo", {0.f, 0.5f}, {320.f, 260.f}, {40.f, 260.f}, {0.f, 0.5f});
    auto& combo = root.gameObject().AddComponent<UI_ComboCount>();
    engine::RectTransform& panel = hud::Fill(root.transform(), "panel");
    combo._panel = &panel.gameObject();
    engine::RectTransform& count =
        hud::Rect(panel.transform(), "count", {0.f, 1.f}, {320.f, 160.f}, {0.f, 0.f}, {0.f, 1.f});
    combo.txtCombo_ = &hud::ShadowLabel(count.transform(), "", 100.f, glm::vec4(1.f), 6.f);
    combo.txtCombo_.Get()->alignment = engine::TextAnchor::MiddleLeft;
    engine::RectTransform& label =
        hud::Rect(panel.transform(), "label", {0.f, 0.f}, {320.f, 100.f}, {0.f, 0.f}, {0.f, 0.f});
    combo.txtAtkMult_ = &hud::ShadowLabel(label.transform(), "", 56.f, palette::kGold, 4.f);
    combo.txtAtkMult_.Get()->alignment = engine::TextAnchor::MiddleLeft;
    // The shadows share their front's alignment.
    for (engine::Transform* t : {&count.transform(), &label.transform()})
        for (engine::Transform* c : t->children())
            if (auto* txt = c->gameObject().GetComponent<engine::UiText>())
                txt->alignment = engine::TextAnchor::MiddleLeft;
    auto& pop = panel.gameObject().AddComponent<AddScaleTo>();
    pop.from = glm::vec3(1.35f);
    pop.to = glm::vec3(1.f);
    pop.time = 0.12f;
    return combo;
}

// Grows by 5 per hit and levels off at 10: count 4 gives 120, count 12 gives 150.
float UI_ComboCount::FontSizeFor(int count) {
    return 100.f + 50.f * std::min(static_cast<float>(count) / 10.f, 1.f);
}

// The weights divide by 7 and 15 while the branch is at 6, so the colour steps between the ranges:
// count 5 is 5/7 of the way to orange, count 6 is already 6/15 of the way from orange to red, and
// 15 is fully red.
glm::vec4 UI_ComboCount::ColorFor(int count) const {
    const float c = static_cast<float>(count);
    if (count < 6) return glm::vec4(1.f) + (_colorOrange - glm::vec4(1.f)) * std::min(c / 7.f, 1.f);
    const glm::vec4 red{1.f, 0.f, 0.f, 1.f};
    return _colorOrange + (red - _colorOrange) * std::min(c / 15.f, 1.f);
}

void UI_ComboCount::Start() {
    // Keeps the still empty panel off the screen until the first combo.
    Hide();
}

void UI_ComboCount::OnEnable() {
    PlayerEvent::OnCombo.Subscribe([this](int count, float mult) { ShowCombo(count, mult); }, this);
    PlayerEvent::OnComboEnd.Subscribe([this] { Hide(); }, this);
    GamePlay::event_GameOver.Subscribe([this] { Hide(); }, this);
}

void UI_ComboCount::OnDisable() {
    PlayerEvent::OnCombo.UnsubscribeOwner(this);
    PlayerEvent::OnComboEnd.UnsubscribeOwner(this);
    GamePlay::event_GameOver.UnsubscribeOwner(this);
}

void UI_ComboCount::ShowCombo(int count, float aktMult) {
    // A hit landing after the end (a falling fighter) starts no new count.
    if (GamePlay* g = GamePlay::Instance(); g && g->isGameOver()) return;
    if (engine::UiText* t = txtCombo_.Get()) {
        std::snprintf(buffer_, sizeof buffer_, "%d", count);
        if (t->text != buffer_) t->text = buffer_;
        t->fontSize = FontSizeFor(count);
        t->color = ColorFor(count);
    }
    if (engine::UiText* t = txtAtkMult_.Get()) {
        char mult[16];
        // One decimal, so 1.5 reads x1.5 and 2 reads x2.0; snprintf cuts whatever exceeds the 15
        // characters that fit.
        std::snprintf(mult, sizeof mult, "x%.1f", static_cast<double>(aktMult));
        if (t->text != mult) t->text = mult;
    }
    if (engine::GameObject* p = _panel.Get()) {
        p->SetActive(false);  // restarts the pop
        p->SetActive(true);
    }
}

void UI_ComboCount::Hide() {
    if (engine::GameObject* p = _panel.Get(); p && p->activeSelf()) p->SetActive(false);
}

bool UI_ComboCount::shown() const {
    engine::GameObject* p = _panel.Get();
    // Takes the parents into account, so a panel under an inactive canvas is not reported as
    // shown; Hide tests the panel's own flag instead.
    return p && p->activeInHierarchy();
}

}  // namespace gameplay
