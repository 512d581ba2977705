/*
 * Shows four cards, the player's and up to three opponents', and reveals the opponents one by one
 * as if they were being found. Create() builds the cards, and Show() fills in names, colours and
 * points and starts one Card() routine per opponent with a random delay. The routines share the
 * _waitPlayers count, and the one that brings it to zero runs FinishAfterLast(). That fades the
 * screen, raises onReady_ and destroys the object, so listeners must be subscribed before then.
 */
#include "screens/wait_for_opponents.h"

#include <algorithm>

#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/vibration.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "presentation/motion/add_scale_to.h"
#include "progression/game_play_manager.h"
#include "progression/stat_manager.h"
#include "screens/screen_kit.h"

namespace gameplay::utils {
namespace {

constexpr glm::vec2 kCard{400.f, 300.f};

// Expects the layout Create() builds: a direct child of the face named `part`, with the text on
// one of that child's own children. Returns the first text found, or null if the face or the part
// is missing.
engine::UiText* FaceText(engine::GameObject* face, const char* part) {
    if (!face) return nullptr;
    for (engine::Transform* c : face->transform().children())
        if (c->gameObject().name() == part)
            for (engine::Transform* t : c->children())
                if (auto* txt = t->gameObject().GetComponent<engine::UiText>()) return txt;
    return nullptr;
}

}  // namespace

UI_WaitForOpponents& UI_WaitForOpponents::Create(engine::World& world) {
    engine::Canvas& canvas = hud::MakeCanvas(world, "WaitForOpponents", screens::kWaitingOrder);
    engine::Transform& top = canvas.transform();
    canvas.gameObject().AddComponent<engine::CanvasGroup>();
    hud::Scrim(top).color = palette::Rgb(0x0E1118, 0.9f);
    auto& screen = canvas.gameObject().AddComponent<UI_WaitForOpponents>();
    engine::RectTransform& title =
        hud::Rect(top, "title", {0.5f, 0.5f}, {1000.f, 110.f}, {0.f, 390.f});
    hud::ShadowLabel(title.transform(), "FINDING OPPONENTS", palette::kTitleSize, palette::kPaper,
                     5.f);
    engine::RectTransform& grid =
        hud::Rect(top, "grid", {0.5f, 0.5f}, {840.f, 640.f}, {0.f, -40.f});
    for (int i = 0; i < 4; ++i) {
        // Odd and even pick the column, the first two the top row: card 0 sits at (-215, 160), 1
        // at (215, 160), 2 at (-215, -160) and 3 at (215, -160). With cards of 400 by 300 that
        // leaves gaps of 30 and 20, and the block of 830 by 620 fits the grid.
        const glm::vec2 at((i % 2 == 0 ? -1.f : 1.f) * 215.f, (i < 2 ? 1.f : -1.f) * 160.f);
        engine::RectTransform& card = hud::Rect(grid.transform(), "card", {0.5f, 0.5f}, kCard, at);
        hud::Slab(card.gameObject(), i == 0 ? palette::kAccentDark : palette::kNight, 28.f)
            .raycastTarget = false;
        engine::RectTransform& searching = hud::Fill(card.transform(), "searching");
        hud::Label(searching.transform(), "searching...", palette::kBodySize, false,
                   palette::kMuted);
        engine::RectTransform& face = hud::Fill(card.transform(), "face");
        engine::RectTransform& disc =
            hud::Rect(face.transform(), "img_player", {0.5f, 1.f}, {140.f, 140.f}, {0.f, -95.f});
        hud::Slab(disc.gameObject(), palette::Rgb(0x3A4160)).sprite = hud::DiscSprite();
        engine::RectTransform& pic = hud::Fill(disc.transform(), "picture", 8.f);
        auto& img = pic.gameObject().AddComponent<engine::UiImage>();
        img.sprite = hud::Avatar(nullptr, "stickman", true);
        img.preserveAspect = true;
        img.raycastTarget = false;
        engine::RectTransform& name =
            hud::Rect(face.transform(), "txt_name", {0.5f, 0.f}, {380.f, 60.f}, {0.f, 80.f});
        hud::Label(name.transform(), i == 0 ? "YOU" : "", palette::kBodySize, true,
                   palette::kPaper);
        engine::RectTransform& bp =
            hud::Rect(face.transform(), "txt_rankPoint", {0.5f, 0.f}, {380.f, 50.f}, {0.f, 32.f});
        hud::Label(bp.transform(), "", palette::kSmallSize, true, palette::kGold);
        auto& pop = face.gameObject().AddComponent<AddScaleTo>();
        pop.from = glm::vec3(0.7f);
        pop.time = 0.15f;
        pop.unscaledTime = false;
        screen._cards[static_cast<size_t>(i)] = &card.gameObject();
        screen.faces_[static_cast<size_t>(i)] = &face.gameObject();
        screen.searching_[static_cast<size_t>(i)] = &searching.gameObject();
        // Card 0 is the player and starts with its face on; the others start on the "searching..."
        // label.
        searching.gameObject().SetActive(i != 0);
        face.gameObject().SetActive(i == 0);
    }
    return screen;
}

// waitPlayerCount must not exceed 3: there are only three opponent cards to count it down, so a
// larger number would never reach zero and the screen would not finish. `names` is indexed by
// opponent, so names[0] goes to card 1.
void UI_WaitForOpponents::Show(int p1Rank, int waitPlayerCount,
                               const std::vector<glm::vec4>& aiColor,
                               const std::array<std::string, 3>& names, int /*baseAiRanke*/) {
    _ready = false;
    _waitPlayers = waitPlayerCount;
    if (engine::UiText* t = FaceText(faces_[0].Get(), "txt_rankPoint"))
        t->text = std::to_string(p1Rank) + " BP";
    // The tinted picture is taken as the first child of the "img_player" disc, so a child put
    // before it in Create() would be picked instead. The disc must have at least one child for
    // front() to be valid.
    if (engine::GameObject* f = faces_[0].Get()) {
        for (engine::Transform* c : f->transform().children())
            if (c->gameObject().name() == "img_player")
                if (auto* pic = c->children().front()->gameObject().GetComponent<engine::UiImage>())
                    pic->color = palette::kAccent;
    }
    const bool freePlay = GamePlayManager::play_mode == GamePlayManager::PlayMode::FreePlay;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* card = _cards[static_cast<size_t>(i + 1)].Get();
        engine::GameObject* face = faces_[static_cast<size_t>(i + 1)].Get();
        if (!card || !face) continue;
        // Cards beyond the count are hidden and get no routine. For a count of 2, the test is 2 <
        // 3 at i = 2, so only card 3 goes.
        if (waitPlayerCount < i + 1) {
            card->SetActive(false);
            continue;
        }
        for (engine::Transform* c : face->transform().children())
            if (c->gameObject().name() == "img_player")
                if (auto* pic = c->children().front()->gameObject().GetComponent<engine::UiImage>())
                    pic->color = i < static_cast<int>(aiColor.size())
                                     ? aiColor[static_cast<size_t>(i)]
                                     : palette::FighterColor(i + 1, false);
        if (engine::UiText* t = FaceText(face, "txt_name")) t->text = names[static_cast<size_t>(i)];
        const int bp = freePlay ? StatManager::GetAIBP(GamePlayManager::play_league())
                                : StatManager::GetAIBP();
        if (engine::UiText* t = FaceText(face, "txt_rankPoint"))
            t->text = std::to_string(bp) + " BP";
        // Everything is filled in while the face is hidden; Card() only has to switch it on.
        face->SetActive(false);
        // Each opponent draws its own delay between 1.5 and 3 seconds, so the cards need not open
        // in order.
        const float delay = engine::random::Named(engine::random::kMenuStream).Range(1.5f, 3.f);
        StartRoutine(Card(i + 1, delay));
    }
    // With no opponents no Card() runs, so nothing else would start the ending.
    if (waitPlayerCount <= 0) StartRoutine(FinishAfterLast());
}

engine::Routine UI_WaitForOpponents::Card(int card, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (engine::GameObject* f = faces_[static_cast<size_t>(card)].Get()) f->SetActive(true);
    if (engine::GameObject* s = searching_[static_cast<size_t>(card)].Get()) s->SetActive(false);
    engine::Vibration::Vibrate(100, 50);
    _waitPlayers -= 1;
    if (_waitPlayers <= 0 && !_ready) co_await FinishAfterLast();
}

engine::Routine UI_WaitForOpponents::FinishAfterLast() {
    // Set before the first wait, so the test in Card() cannot start a second ending while this one
    // is under way.
    _ready = true;
    co_await engine::WaitForSeconds(0.5f);
    // "Fadeout": the whole screen fades.
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    for (float t = 0.f; t < kFadeSeconds; t += engine::Time::deltaTime()) {
        if (group) group->alpha = 1.f - t / kFadeSeconds;
        co_await engine::NextFrame();
    }
    if (group) {
        // The loop stops at the first t past the limit, so its last alpha is usually a little
        // above zero; this finishes the fade. With raycasts off, the invisible screen no longer
        // catches touches during the 1.8 seconds that remain.
        group->alpha = 0.f;
        group->blocksRaycasts = false;
    }
    engine::Vibration::Vibrate(350, 50);
    co_await engine::WaitForSeconds(1.8f);
    // Raised before the destroy, because OnDestroy() clears the listeners.
    onReady_.Raise();
    world().Destroy(gameObject());
}

void UI_WaitForOpponents::OnDestroy() {
    onReady_.Clear();
}

bool UI_WaitForOpponents::cardShown(int card) const {
    if (card < 0 || card > 3) return false;
    engine::GameObject* c = _cards[static_cast<size_t>(card)].Get();
    // Looks at the card's own flag only, so a card still counts as shown when a parent is
    // inactive. faceShown() below also takes the parents into account.
    return c && c->activeSelf();
}

bool UI_WaitForOpponents::faceShown(int card) const {
    if (card < 0 || card > 3) return false;
    engine::GameObject* f = faces_[static_cast<size_t>(card)].Get();
    return f && f->activeInHierarchy();
}

// Also reads a face that is still hidden, so an opponent's name is available as soon as Show() has
// run. An index outside 0 to 3 or an unknown part gives an empty string.
std::string UI_WaitForOpponents::cardText(int card, const char* part) const {
    if (card < 0 || card > 3) return {};
    engine::UiText* t = FaceText(faces_[static_cast<size_t>(card)].Get(), part);
    return t ? t->text : std::string();
}

}  // namespace gameplay::utils
