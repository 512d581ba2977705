/*
 * Draws each fighter's floating health bar and its life panel, and drives both from the live
 * Player. PlayerStatusUIController::Create builds the two widgets under GamePlayUI's containers,
 * then two routines run them: OffScreenSwitch turns on edge tracking once play begins, and Refresh
 * calls UpdateBar and compares the life count. The bar's own Update only drops the name tag when
 * the fight starts; position, health and stamina change in UpdateBar. Objects are held through
 * handles that are looked up again at each use, so a destroyed fighter or widget is skipped.
 */
#include "battle/player_status_ui.h"

#include <algorithm>
#include <cmath>

#include "battle/game_play.h"
#include "battle/game_play_ui.h"
#include "battle/hud_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "fighter/player.h"
#include "fighter/player_state.h"
#include "presentation/palette.h"

namespace gameplay {
namespace {

constexpr float kBarWidth = 150.f;
constexpr float kBarHeight = 22.f;
constexpr float kStaminaHeight = 10.f;
constexpr float kAvatar = 96.f;
constexpr float kMarker = 44.f;
constexpr float kNamePlateAlpha = 0.7f;

// Shared by the red, green and stamina strips. Left anchor and left pivot make `pos.x` the
// distance from the frame's left edge and `pos.y` the offset from its middle line. The white tint
// is a placeholder until SetColor runs.
engine::UiImage& Fill(engine::Transform& parent, const char* name, glm::vec2 size, glm::vec2 pos,
                      float radius) {
    engine::RectTransform& rt = hud::Rect(parent, name, {0.f, 0.5f}, size, pos, {0.f, 0.5f});
    (void)radius;  // plain: every bar's fills share one untextured batch
    engine::UiImage& img = hud::Slab(rt.gameObject(), glm::vec4(1.f));
    img.type = engine::UiImage::Type::Filled;
    img.fillMethod = engine::UiImage::FillMethod::Horizontal;
    img.raycastTarget = false;
    return img;
}

// Linear blend without clamping: t = 0 gives `a`, t = 1 gives `b`, and alpha is blended as well.
glm::vec4 Toward(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}

// The bar's parts, in canvas units above its pivot: the frame from 0, the name plate above.
constexpr float kFrameWidth = kBarWidth + 12.f;
// The strips have to fit this height. Around the middle line at 23, health (offset 7, height 22)
// covers 19 to 41 and stamina (offset -12, height 10) covers 6 to 16.
constexpr float kFrameHeight = 46.f;
// With its height of 40 the name plate ends at 90 units above the pivot; UpdateBar uses that as
// the top of a named bar and 46 as the top of one without a name.
constexpr float kNameY = 50.f;
constexpr float kNameHeight = 40.f;
constexpr float kPanelsGap = 8.f;  // kept between a bar and the life panels above it
constexpr float kEdgeGap = 8.f;    // kept between a bar and the screen's side edges
// Far above any canvas coordinate, so taking the minimum against it in UpdateBar leaves the bar
// where it was.
constexpr float kNoFloor = 1e9f;

// The bottom of the life panels along the top, in `canvas` units, where they hang over the
// span x +- halfWidth; kNoFloor where they are hidden or to one side.
float LifePanelsFloor(const engine::Canvas& canvas, float x, float halfWidth) {
    const GamePlayUI* ui = GamePlayUI::Instance();
    engine::Transform* t = ui ? ui->LifePanelContainer() : nullptr;
    if (!t || !t->gameObject().activeInHierarchy()) return kNoFloor;
    const auto* rt = t->gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return kNoFloor;
    const engine::UiRect r = rt->screenRect();
    // The corners may swap order in the conversion, so the code below sorts them with min and max
    // instead of relying on `a` being the lower left.
    const glm::vec2 a = canvas.ScreenToCanvasPoint(r.min);
    const glm::vec2 b = canvas.ScreenToCanvasPoint(r.max());
    if (x + halfWidth < std::min(a.x, b.x) || x - halfWidth > std::max(a.x, b.x)) return kNoFloor;
    return std::min(a.y, b.y);
}

}  // namespace

// Bar ---------------------------------------------------------------------------------

UI_PlayerHPBar& UI_PlayerHPBar::Create(engine::Transform& parent) {
    // The pivot is the bottom centre, so the position UpdateBar sets is the point the bar stands
    // on and everything else is laid out upwards from it.
    engine::RectTransform& root =
        hud::Rect(parent, "hp bar", {0.5f, 0.5f}, kSize, {0.f, 0.f}, {0.5f, 0.f});
    auto& bar = root.gameObject().AddComponent<UI_PlayerHPBar>();
    bar.root_ = &root;

    // The frame: a dark slab with the health fills and the stamina blocks under them.
    engine::RectTransform& base = hud::Rect(root.transform(), "base", {0.5f, 0.f},
                                            {kFrameWidth, kFrameHeight}, {0.f, 0.f}, {0.5f, 0.f});
    bar._baseBar = &hud::Slab(base.gameObject(), palette::kNight, 14.f);
    bar._baseBar.Get()->raycastTarget = false;
    // Red is created before green with the same rectangle, so green covers it and red shows only
    // where health has just dropped. Swapping the two lines would hide the damage trail.
    bar._redBar = &Fill(base.transform(), "red", {kBarWidth, kBarHeight}, {6.f, 7.f}, 8.f);
    bar._greenBar = &Fill(base.transform(), "green", {kBarWidth, kBarHeight}, {6.f, 7.f}, 8.f);
    bar._stmBar =
        &Fill(base.transform(), "stamina", {kBarWidth, kStaminaHeight}, {6.f, -12.f}, 4.f);

    engine::RectTransform& name =
        hud::Rect(root.transform(), "name", {0.5f, 0.f}, {kSize.x + 120.f, kNameHeight},
                  {0.f, kNameY}, {0.5f, 0.f});
    // A dark plate behind the name, so it reads over a white floor or a pale sky alike.
    engine::RectTransform& plate =
        hud::Rect(name.transform(), "plate", {0.5f, 0.5f}, {kSize.x, kNameHeight});
    hud::Slab(plate.gameObject(), palette::Rgb(0x1B1F2A, kNamePlateAlpha), 14.f).raycastTarget =
        false;
    bar.namePlate_ = &plate;
    bar._nameText =
        &hud::ShadowLabel(name.transform(), "", palette::kSmallSize, palette::kPaper, 3.f);

    // Off screen: the arrow at the edge and the avatar beside it.
    engine::RectTransform& mark =
        hud::Rect(root.transform(), "offscreen mark", {0.5f, 0.f}, {kMarker, kMarker},
                  {0.f, kAvatar * 0.5f}, {-kAvatar * 0.5f / kMarker - 0.1f, 0.5f});
    // The pivot lies outside the arrow, at the avatar's centre 48 units up: -48/44 - 0.1 is about
    // -1.19 arrow widths, or 52 units to the left of the arrow's edge. Rotating the mark therefore
    // swings it around the avatar, about 4 units clear of the 48-unit disc. Changing kAvatar or
    // kMarker keeps this relation, but a centred pivot would only spin the arrow in place.
    bar._offscreenMark = &mark.gameObject().AddComponent<engine::UiImage>();
    bar._offscreenMark.Get()->sprite = hud::ArrowSprite();
    bar._offscreenMark.Get()->raycastTarget = false;
    mark.gameObject().SetActive(false);

    engine::RectTransform& avatar = hud::Rect(root.transform(), "avatar", {0.5f, 0.f},
                                              {kAvatar, kAvatar}, {0.f, 0.f}, {0.5f, 0.f});
    bar._avatar = &avatar.gameObject().AddComponent<engine::UiImage>();
    bar._avatar.Get()->sprite = hud::DiscSprite();
    bar._avatar.Get()->raycastTarget = false;
    engine::RectTransform& picture = hud::Fill(avatar.transform(), "picture", 7.f);
    bar.avatarPicture_ = &picture.gameObject().AddComponent<engine::UiImage>();
    bar.avatarPicture_.Get()->raycastTarget = false;
    bar.avatarPicture_.Get()->preserveAspect = true;
    avatar.gameObject().SetActive(false);
    return bar;
}

// Binds the bar to its fighter and resets the fills. The stamina gaps are added as new children on
// each call, so a bar takes one SetPlayer.
void UI_PlayerHPBar::SetPlayer(Player& player, const std::string& playerName) {
    _player = &player;
    _prevHp = player.state().stats_weight;
    if (auto* g = _greenBar.Get()) g->fillAmount = 1.f;
    // Red starts empty and climbs unseen beneath the full green strip.
    if (auto* r = _redBar.Get()) r->fillAmount = 0.f;
    if (auto* t = _nameText.Get()) {
        t->text = playerName;
        SetShowName(true);
        // Sized to the name (a bold capital is about 0.7 em wide without a text system).
        float w = t->preferredWidth();
        // Fallback when no text width is available: a six-letter name at font size 30 gives 0.7 *
        // 30 * 6 = 126, and the plate becomes 150 wide. The count is in bytes, so accented letters
        // widen the estimate.
        if (w <= 0.f) w = 0.7f * t->fontSize * static_cast<float>(playerName.size());
        if (engine::RectTransform* plate = namePlate_.Get()) plate->SetSizeDelta({w + 24.f, 40.f});
        if (engine::RectTransform* plate = namePlate_.Get())
            plate->gameObject().SetActive(!playerName.empty());
    }
    // One block's share of the strip, used by UpdateBar. Three dashes give 1/3; a maximum of zero
    // gives 1 rather than a division by zero.
    _stmBlockSize = player.m_MaxDashCount > 0.f ? 1.f / player.m_MaxDashCount : 1.f;
    // Thin gaps between the stamina blocks.
    if (engine::UiImage* stm = _stmBar.Get()) {
        const int blocks = static_cast<int>(std::lround(player.m_MaxDashCount));
        // A gap sits on each inner boundary, so three blocks get gaps at 50 and 100 of the 150
        // units. Above eight blocks none are drawn and the strip stays continuous.
        for (int i = 1; i < blocks && blocks <= 8; ++i) {
            engine::RectTransform& gap =
                hud::Rect(stm->transform(), "gap", {0.f, 0.5f}, {4.f, kStaminaHeight + 2.f},
                          {kBarWidth * i / blocks, 0.f});
            hud::Slab(gap.gameObject(), palette::kNight).raycastTarget = false;
        }
    }
}

// Derives the whole bar's palette from one fighter colour. Red gets half the brightness with alpha
// pulled halfway to opaque, so (1, 0.5, 0, 1) becomes (0.5, 0.25, 0, 1), while stamina moves 35%
// towards white.
void UI_PlayerHPBar::SetColor(const glm::vec4& c) {
    if (auto* g = _greenBar.Get()) g->color = c;
    if (auto* r = _redBar.Get()) r->color = {c.r / 2.f, c.g / 2.f, c.b / 2.f, (c.a + 1.f) / 2.f};
    if (auto* m = _offscreenMark.Get()) m->color = c;
    if (auto* s = _stmBar.Get()) s->color = Toward(c, glm::vec4(1.f), 0.35f);
    if (auto* a = _avatar.Get()) a->color = c;
    if (auto* r = root_.Get()) r->SetLocalScale(glm::vec3(1.f));
}

void UI_PlayerHPBar::SetAvatar(const engine::ImagePtr& avatar, const glm::vec4& color) {
    if (auto* p = avatarPicture_.Get()) {
        p->sprite = hud::OrPlaceholder(avatar, "a fighter's avatar");
        p->color = color;
    }
}

// Switches the front text's parent, not the text itself. nameShown reads that same parent, so the
// two functions must keep using the same object.
void UI_PlayerHPBar::SetShowName(bool show) {
    if (auto* t = _nameText.Get())
        t->gameObject().transform().parent()->gameObject().SetActive(show);
}

// The flag outlives the immediate switch: UpdateBar hides the frame while the fighter is off
// screen and brings it back only if this flag is still set.
void UI_PlayerHPBar::SetShowHPBar(bool show) {
    _isShowHpBar = show;
    if (auto* b = _baseBar.Get()) b->gameObject().SetActive(show);
}

// Only sets a flag. While it is set, UpdateBar holds the bar at the screen edge; while it is
// clear, a bar whose fighter is out of view is scaled to zero.
void UI_PlayerHPBar::SetShowOffScreenMark(bool show) {
    _isShowOffScreenMark = show;
}

void UI_PlayerHPBar::Update() {
    // In a battle the name tag shows until the fight starts.
    GamePlay* g = GamePlay::Instance();
    if (g && g->isPlay()) {
        if (nameShown()) SetShowName(false);
    }
}

// Called by the controller's Refresh routine, once per pass while the fighter is in play. The
// order matters: the projected position is first clamped to the edge, then kept clear of the life
// panels, and only then written.
void UI_PlayerHPBar::UpdateBar() {
    Player* p = _player.Get();
    engine::RectTransform* root = root_.Get();
    engine::Camera* cam = engine::Camera::main();
    engine::Canvas* canvas = root ? root->canvas() : nullptr;
    if (!p || !root || !cam || !canvas) return;

    // 1. Where the fighter is on screen, in the container's (the canvas's) units.
    const glm::vec3 anchor = p->transform().position() + Offset;
    const glm::vec3 screen = cam->WorldToScreenPoint(anchor);
    glm::vec2 pos = canvas->ScreenToCanvasPoint(glm::vec2(screen));

    // Before the fight (no tracking yet) a bar whose fighter is out of view stays hidden
    // rather than hanging half off the edge during the camera's intro.
    const glm::vec3 vp = cam->WorldToViewportPoint(anchor);
    const bool visible = _isShowOffScreenMark || (screen.z > 0.f && vp.x >= 0.f && vp.x <= 1.f &&
                                                  vp.y >= 0.f && vp.y <= 1.f);
    // Hiding by scale leaves the object's active flag to ShowBar, so the two reasons for hiding a
    // bar do not overwrite each other.
    if (const float s = visible ? 1.f : 0.f; root->localScale().x != s)
        root->SetLocalScale({s, s, 1.f});

    // 2. Off screen: clamp to the view at the bar's depth, marker pointing outwards.
    if (_isShowOffScreenMark) {
        // A fighter behind the camera has a zero or negative depth; the floor just past the near
        // plane still yields a usable view rectangle.
        const float depth = std::max(screen.z, cam->nearClipPlane + 0.01f);
        const glm::vec3 a = cam->ViewportToWorldPoint({0.f, 0.f, depth});
        const glm::vec3 b = cam->ViewportToWorldPoint({1.f, 1.f, depth});
        // The view rectangle is compared in world x and y, which presumes a camera that looks
        // along the z axis without roll.
        const glm::vec2 lo(std::min(a.x, b.x), std::min(a.y, b.y));
        const glm::vec2 hi(std::max(a.x, b.x), std::max(a.y, b.y));
        glm::vec3 clamped = anchor;
        float angle = 0.f;
        const bool behind = screen.z <= 0.f;
        // Pulled inside the edge by the offset: with a left edge at -10 and an offset of 1, a
        // fighter at -14 is placed at -9 and the arrow turns to 180, pointing left.
        if (clamped.x < lo.x)
            clamped.x = lo.x + _offscreenMarkOffset, angle = 180.f;
        else if (clamped.x > hi.x)
            clamped.x = hi.x - _offscreenMarkOffset, angle = 0.f;
        // Tested after the sides, so in a corner the up or down angle replaces the sideways one
        // while both coordinates stay clamped.
        if (clamped.y < lo.y)
            clamped.y = lo.y + _offscreenMarkOffset, angle = -90.f;
        else if (clamped.y > hi.y)
            clamped.y = hi.y - _offscreenMarkOffset, angle = 90.f;
        // Exact comparison works because `clamped` is an untouched copy unless a branch above
        // changed it. The depth test is needed too, since a fighter behind the camera can still
        // fall inside the rectangle.
        const bool inView = !behind && clamped == anchor;
        engine::UiImage* base = _baseBar.Get();
        engine::UiImage* mark = _offscreenMark.Get();
        engine::UiImage* avatar = _avatar.Get();
        if (inView) {
            if (base && !base->gameObject().activeSelf() && _isShowHpBar)
                base->gameObject().SetActive(true);
            if (mark && mark->gameObject().activeSelf()) mark->gameObject().SetActive(false);
            if (avatar && avatar->gameObject().activeSelf()) avatar->gameObject().SetActive(false);
        } else {
            pos = canvas->ScreenToCanvasPoint(glm::vec2(cam->WorldToScreenPoint(clamped)));
            // The marker and avatar stay whole on screen whatever the zoom.
            const glm::vec2 half = canvas->size() * 0.5f - glm::vec2(markerMargin);
            pos.x = std::clamp(pos.x, -half.x, half.x);
            // The pivot is at the avatar's foot, so both bounds drop by 48 to hold its centre
            // instead. With a height of 1080 and a margin of 100, y runs from -388 to 342 and the
            // avatar's centre from -340 to 390.
            pos.y = std::clamp(pos.y, -half.y - kAvatar * 0.5f + markerMargin,
                               half.y - kAvatar * 0.5f - markerMargin * 0.5f);
            if (base && base->gameObject().activeSelf()) base->gameObject().SetActive(false);
            if (mark) {
                if (!mark->gameObject().activeSelf()) mark->gameObject().SetActive(true);
                mark->rectTransform().SetRotation(angle);
            }
            if (avatar && !avatar->gameObject().activeSelf()) avatar->gameObject().SetActive(true);
        }
    }
    // 3. In view, a fighter high on screen keeps its bar under the life panels, where it
    // would otherwise slip behind them, and one at a side edge keeps it whole on screen.
    if (frameShown()) {
        const bool named = nameShown();
        // Furthest the centre may go sideways: on a 1920-wide canvas without a name, 960 - 81 - 8
        // = 871.
        const float side =
            canvas->size().x * 0.5f - (named ? kSize.x : kFrameWidth) * 0.5f - kEdgeGap;
        // On a canvas narrower than the bar `side` is not positive, and the clamp would get
        // reversed bounds.
        if (side > 0.f) pos.x = std::clamp(pos.x, -side, side);
        const float top = named ? kNameY + kNameHeight : kFrameHeight;
        // Looked up after the sideways clamp, because whether the panels hang over the bar depends
        // on its final x.
        const float floor = LifePanelsFloor(*canvas, pos.x, kSize.x * 0.5f);
        // With the panels' bottom at 400, a bar without a name stops at 400 - 8 - 46 = 346 and a
        // named one at 302.
        pos.y = std::min(pos.y, floor - kPanelsGap - top);
    }
    if (root->anchoredPosition() != pos) root->SetAnchoredPosition(pos);

    // 4. Health, with the damage fill trailing behind.
    const float h = std::max(0.f, p->state().hp_percentage());
    engine::UiImage* green = _greenBar.Get();
    engine::UiImage* red = _redBar.Get();
    if (green && green->fillAmount != h) green->fillAmount = h;
    // Red closes a share of the remaining distance each frame, quickly at first and then slower.
    // After a drop from 1 to 0.4 at 60 frames per second, the first step is 0.6 / 30 = 0.02.
    // Capping the share at 1 stops a frame longer than half a second from overshooting.
    if (green && red && red->fillAmount != green->fillAmount)
        red->fillAmount += (h - red->fillAmount) * std::min(2.f * engine::Time::deltaTime(), 1.f);
    _prevHp = h;

    // 5. Stamina in whole blocks.
    if (engine::UiImage* stm = _stmBar.Get())
        stm->fillAmount = _stmBlockSize * std::floor(p->DashRemaining());
}

// Reads the name object's own flag, so it reports the SetShowName choice even while the whole bar
// is hidden.
bool UI_PlayerHPBar::nameShown() const {
    const engine::UiText* t = _nameText.Get();
    return t && t->gameObject().transform().parent()->gameObject().activeSelf();
}

// Checks the whole parent chain, unlike nameShown, so a frame inside a hidden bar counts as not
// shown.
bool UI_PlayerHPBar::frameShown() const {
    engine::UiImage* b = _baseBar.Get();
    return b && b->gameObject().activeInHierarchy();
}
bool UI_PlayerHPBar::markerShown() const {
    engine::UiImage* m = _offscreenMark.Get();
    return m && m->gameObject().activeInHierarchy();
}
// Gives the last angle set, even while the mark is hidden.
float UI_PlayerHPBar::markerAngle() const {
    engine::UiImage* m = _offscreenMark.Get();
    return m ? m->gameObject().GetComponent<engine::RectTransform>()->rotation() : 0.f;
}
float UI_PlayerHPBar::greenFill() const {
    return _greenBar ? _greenBar.Get()->fillAmount : 0.f;
}
float UI_PlayerHPBar::redFill() const {
    return _redBar ? _redBar.Get()->fillAmount : 0.f;
}
float UI_PlayerHPBar::staminaFill() const {
    return _stmBar ? _stmBar.Get()->fillAmount : 0.f;
}
glm::vec2 UI_PlayerHPBar::position() const {
    return root_ ? root_.Get()->anchoredPosition() : glm::vec2(0.f);
}

// Life panel ----------------------------------------------------------------------------

UIPlayerLifePanel& UIPlayerLifePanel::Create(engine::Transform& parent, int lifes) {
    engine::RectTransform& root = hud::Rect(parent, "life panel", {0.5f, 0.5f}, kSize);
    auto& panel = root.gameObject().AddComponent<UIPlayerLifePanel>();
    panel._panel = &hud::Slab(root.gameObject(), palette::kNight, 24.f);
    panel._panel.Get()->raycastTarget = false;
    engine::RectTransform& disc =
        hud::Rect(root.transform(), "avatar", {0.f, 0.5f}, {84.f, 84.f}, {10.f, 0.f}, {0.f, 0.5f});
    hud::Slab(disc.gameObject(), palette::Rgb(0x3A4160)).sprite = hud::DiscSprite();
    engine::RectTransform& pic = hud::Fill(disc.transform(), "picture", 5.f);
    panel._avatarImage = &pic.gameObject().AddComponent<engine::UiImage>();
    panel._avatarImage.Get()->preserveAspect = true;
    panel._avatarImage.Get()->raycastTarget = false;
    // One icon per life, 38 wide at a step of 44: they start at 104, 148 and 192, to the right of
    // the avatar that ends at 94.
    for (int i = 0; i < lifes; ++i) {
        engine::RectTransform& icon = hud::Rect(root.transform(), "life", {0.f, 0.5f}, {38.f, 38.f},
                                                {104.f + i * 44.f, 0.f}, {0.f, 0.5f});
        engine::UiImage& img = hud::Slab(icon.gameObject(), glm::vec4(1.f));
        img.sprite = hud::DiscSprite();
        img.raycastTarget = false;
        panel.LifeImages.emplace_back(&img);
    }
    // Icons below `_lifes` are lit and the rest are dark; LifeDecrease and GetLife move this
    // border one icon at a time.
    panel._lifes = lifes;
    return panel;
}

void UIPlayerLifePanel::SetAvatar(const engine::ImagePtr& sprite) {
    if (auto* a = _avatarImage.Get())
        a->sprite = hud::OrPlaceholder(sprite, "a life panel's avatar");
}

void UIPlayerLifePanel::SetAvatarColor(const glm::vec4& color) {
    if (auto* a = _avatarImage.Get()) a->color = color;
}

// Remembers the colour for relighting icons later. It paints every icon, lost ones included, so it
// belongs before the first life is lost. The panel gets the same colour 30% closer to black.
void UIPlayerLifePanel::SetLifeColor(const glm::vec4& color) {
    _color = color;
    if (auto* p = _panel.Get()) p->color = Toward(color, {0.f, 0.f, 0.f, 1.f}, 0.3f);
    for (auto& h : LifeImages)
        if (auto* img = h.Get()) img->color = color;
}

void UIPlayerLifePanel::LifeDecrease() {
    if (_lifes <= 0) return;
    // Lowered before indexing, so the rightmost lit icon goes out: from 3 lives, icon 2 turns
    // dark.
    _lifes -= 1;
    if (auto* img = LifeImages[static_cast<size_t>(_lifes)].Get()) img->color = kLostColor;
}

void UIPlayerLifePanel::GetLife() {
    if (_lifes >= iconCount()) return;
    // The mirror of LifeDecrease: the index is used before the count rises, which relights the
    // first dark icon.
    if (auto* img = LifeImages[static_cast<size_t>(_lifes)].Get()) img->color = _color;
    _lifes += 1;
}

void UIPlayerLifePanel::Revive() {
    _lifes = std::min(3, iconCount());
    for (auto& h : LifeImages)
        if (auto* img = h.Get()) img->color = _color;
}

// An index out of range or a destroyed icon gives transparent black.
glm::vec4 UIPlayerLifePanel::iconColor(int i) const {
    if (i < 0 || i >= iconCount()) return glm::vec4(0.f);
    auto* img = LifeImages[static_cast<size_t>(i)].Get();
    return img ? img->color : glm::vec4(0.f);
}

// Controller ------------------------------------------------------------------------------

PlayerStatusUIController* PlayerStatusUIController::Create(engine::World& world, Player& player,
                                                           const glm::vec4& color,
                                                           const std::string& name) {
    // Without the battle UI there is nowhere to put the widgets, so callers must expect null.
    if (!GamePlayUI::Instance()) return nullptr;
    engine::GameObject& obj =
        world.CreateObject("PlayerStateDisp " + std::to_string(player.playerID()));
    auto& c = obj.AddComponent<PlayerStatusUIController>();
    // Has to be set before the two builders run, since both read the fighter from it and return
    // early without one.
    c._player = &player;
    c.CreateHPBar(color, name);
    c.CreateLifePanel(color);
    return &c;
}

void PlayerStatusUIController::CreateHPBar(const glm::vec4& color, const std::string& name) {
    GamePlayUI* ui = GamePlayUI::Instance();
    Player* p = _player.Get();
    // A missing container skips just this widget; the life panel is built independently, so a
    // controller may end up with either one alone.
    if (!ui || !ui->HPBarContainer() || !p) return;
    UI_PlayerHPBar& bar = UI_PlayerHPBar::Create(*ui->HPBarContainer());
    // Where fighters crowd together their bars overlap: the player's own stays on top.
    if (p->playerID() != 0) bar.transform().SetAsFirstSibling();
    bar.SetPlayer(*p, name);
    bar.SetColor(color);
    const CharacterPtr& ch = p->character();
    const std::string chName = ch ? ch->name : "";
    // This character uses its second picture tinted with the fighter's colour; the others keep
    // their own colours through a white tint.
    if (chName == "Stickman")
        bar.SetAvatar(hud::Avatar(ch->iconSprite2, chName, true), color);
    else
        bar.SetAvatar(hud::Avatar(ch ? ch->iconSprite : nullptr, chName, false), glm::vec4(1.f));
    _hpBar = &bar;
}

void PlayerStatusUIController::CreateLifePanel(const glm::vec4& color) {
    GamePlayUI* ui = GamePlayUI::Instance();
    Player* p = _player.Get();
    if (!ui || !ui->LifePanelContainer() || !p) return;
    // Starting point for Refresh, which updates the panel only when the count differs from this
    // one.
    _prevLife = p->state().lifes();
    // At least one icon is made, even if the fighter's maximum is zero.
    UIPlayerLifePanel& panel =
        UIPlayerLifePanel::Create(*ui->LifePanelContainer(), std::max(1, p->state()._maxLifes));
    const CharacterPtr& ch = p->character();
    const std::string chName = ch ? ch->name : "";
    if (p->playerID() == 0) {
        panel.SetAvatar(hud::Avatar(ch ? ch->iconSprite : nullptr, chName, false));
    } else {
        // Fighters other than number 0 prefer the second picture and fall back to the first when
        // the character has none.
        const bool hasSecond = ch && ch->iconSprite2;
        panel.SetAvatar(hasSecond || chName == "Stickman"
                            ? hud::Avatar(ch ? ch->iconSprite2 : nullptr, chName, true)
                            : hud::Avatar(ch ? ch->iconSprite : nullptr, chName, false));
        if (chName == "Stickman") panel.SetAvatarColor(color);
    }
    panel.SetLifeColor(color);
    _lifePanel = &panel;
}

Player* PlayerStatusUIController::player() const {
    return _player.Get();
}

void PlayerStatusUIController::Start() {
    if (!_hpBar && !_lifePanel) return;
    StartRoutine(OffScreenSwitch());
    StartRoutine(Refresh());
}

// Switches the whole bar object, and only on a change, so calling it every frame is cheap.
void PlayerStatusUIController::ShowBar(bool show) {
    if (UI_PlayerHPBar* bar = _hpBar.Get(); bar && bar->gameObject().activeSelf() != show)
        bar->gameObject().SetActive(show);
}

engine::Routine PlayerStatusUIController::OffScreenSwitch() {
    if (UI_PlayerHPBar* bar = _hpBar.Get()) bar->SetShowOffScreenMark(false);
    // Without a live battle the condition holds at once, so edge tracking starts straight away.
    co_await engine::WaitUntil([] {
        GamePlay* g = GamePlay::Instance();
        return !g || g->isPlay();
    });
    // The bar is looked up again because it may have been destroyed during the wait.
    if (UI_PlayerHPBar* bar = _hpBar.Get()) bar->SetShowOffScreenMark(true);
}

// The per-frame loop for one fighter, which ends once that fighter no longer exists. Every path
// back to the top either waits for a frame or has just come out of a wait.
engine::Routine PlayerStatusUIController::Refresh() {
    co_await engine::WaitForEndOfFrame();
    for (;;) {
        Player* p = _player.Get();
        if (!p) co_return;
        const int lifes = p->state().lifes();
        // Knocked out with lives left: the bar hides until the fighter returns. This pass also
        // skips the panel, so the lost life goes dark there when the fighter is back in play.
        if (p->IsOut() && lifes > 0) {
            ShowBar(false);
            co_await engine::NextFrame();
            continue;
        }
        if (UI_PlayerHPBar* bar = _hpBar.Get()) {
            // Shown before the update, because UpdateBar's frame check needs the whole parent
            // chain active.
            ShowBar(true);
            bar->UpdateBar();
        }
        if (UIPlayerLifePanel* panel = _lifePanel.Get()) {
            if (lifes < _prevLife) {
                // Puts out one icon per lost life, so a fall from 3 to 1 between two passes
                // darkens two.
                for (int i = lifes; i < _prevLife; ++i) panel->LifeDecrease();
                _prevLife = lifes;
            } else if (lifes > _prevLife) {
                panel->Revive();
                _prevLife = lifes;
            }
        }
        // Comes after the panel update, so the last icon is already dark when the routine starts
        // to wait.
        if (lifes <= 0) {
            ShowBar(false);
            // The condition is evaluated in later frames, when the raw pointer could dangle; the
            // handle turns empty instead and ends the wait.
            engine::Handle<Player> who = p;
            co_await engine::WaitUntil([who] { return !who || who.Get()->state().lifes() > 0; });
            ShowBar(true);
            // Goes round without waiting a frame, so the fighter's existence and state are read
            // afresh before anything is drawn.
            continue;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace gameplay
