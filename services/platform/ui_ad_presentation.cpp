/*
 * Draws the house advert, the banner and the touch blocker with screen-space UI and passes taps on
 * to Mediation. The house advert and the banner are built on first show, then kept and switched on
 * and off. Handles to their labels, buttons and background let later calls update them in place,
 * so the build step has to come before any of these is used. The touch blocker is built onto an
 * object that the caller supplies.
 */
#include "services/platform/ui_ad_presentation.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/platform/mediation_sdk.h"

namespace sdk {
namespace {

// Layout, in canvas units of the reference screen.
constexpr glm::vec2 kBannerSize{720.f, 112.f};
// Shared by the countdown and the close button, so that one takes the exact place of the other.
constexpr glm::vec2 kCloseSize{120.f, 120.f};
// Used with a minus sign at the top-right corner, which moves the piece left and down into the
// screen.
constexpr float kCornerInset = 40.f;

// Colours.
constexpr glm::vec4 kHouseAdColour{0.08f, 0.10f, 0.18f, 1.f};
constexpr glm::vec4 kBannerCreativeColour{0.95f, 0.75f, 0.15f, 1.f};
constexpr glm::vec4 kCloseColour{1.f, 1.f, 1.f, 0.9f};
constexpr glm::vec4 kShadeColour{0.f, 0.f, 0.f, 0.2f};
constexpr glm::vec4 kTextColour{1.f};
constexpr glm::vec4 kDarkTextColour{0.1f, 0.1f, 0.1f, 1.f};

engine::World& World() {
    return engine::Engine::Current().world();
}

// Makes a separate canvas that survives scene loads; its sorting order places it among the other
// advert pieces.
engine::GameObject& RootCanvas(const char* name, int sortingOrder) {
    engine::GameObject& root = World().CreateObject(name);
    World().DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return root;
}

engine::RectTransform& Child(const char* name, engine::GameObject& parent) {
    engine::GameObject& go = engine::CreateUiObject(World(), name, &parent.transform());
    return *go.GetComponent<engine::RectTransform>();
}

// A rectangle anchored at `anchor` of its parent (pivot there too), `size` big, moved by
// `offset`.
engine::RectTransform& Placed(const char* name, engine::GameObject& parent, glm::vec2 anchor,
                              glm::vec2 size, glm::vec2 offset = {0.f, 0.f}) {
    engine::RectTransform& rt = Child(name, parent);
    rt.SetAnchors(anchor, anchor);
    // With the pivot on the anchor, `offset` is the distance between matching corners: anchor {1,
    // 1} with offset {-40, -40} puts the top-right corner of the rectangle 40 units left of and
    // below that of its parent.
    rt.SetPivot(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(offset);
    return rt;
}

engine::UiText& Label(engine::RectTransform& rt, const std::string& text, float size,
                      glm::vec4 colour) {
    auto& label = rt.gameObject().AddComponent<engine::UiText>();
    label.text = text;
    label.fontSize = size;
    label.bold = true;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.color = colour;
    // Labels lie over buttons here, such as the "X" on the close button; as a raycast target the
    // text could take the tap meant for the button.
    label.raycastTarget = false;
    return label;
}

std::string FormatTitle(AdFormat format) {
    return format == AdFormat::Rewarded ? "Rewarded advert" : "Advert";
}

}  // namespace

// The handle of a piece that was never shown is null, so that piece is skipped.
UiAdPresentation::~UiAdPresentation() {
    // A replaced presentation takes its pieces along (the blocker belongs to the facade).
    for (engine::GameObject* piece : {houseAd_.Get(), banner_.Get()})
        if (piece) piece->world().Destroy(*piece);
}

// House advert ------------------------------------------------------------------------

void UiAdPresentation::BuildHouseAd() {
    engine::GameObject& root = RootCanvas("sdk_house_ad", kHouseAdSortOrder);
    houseAd_ = &root;

    // The body fills the canvas, so a tap that the close button does not take counts as a click on
    // the advert.
    engine::RectTransform& body = Child("body", root);
    body.StretchToParent();
    body.gameObject().AddComponent<engine::UiImage>().color = kHouseAdColour;
    // The callback captures the Mediation object and not `this`, so it depends on the life of the
    // mediation alone.
    body.gameObject().AddComponent<engine::UiButton>().onClick.Subscribe(
        [&m = mediation_] { m.ClickFullscreen(); });

    title_ = &Label(Placed("title", root, {0.5f, 0.5f}, {1400.f, 200.f}, {0.f, 80.f}), "Dashfall",
                    140.f, kTextColour);
    // The text stays blank until ShowHouseAd fills it in, because the format can differ between
    // shows.
    format_ = &Label(Placed("format", root, {0.5f, 0.5f}, {1400.f, 100.f}, {0.f, -80.f}), "", 56.f,
                     kTextColour);
    countdown_ =
        &Label(Placed("countdown", root, {1.f, 1.f}, kCloseSize, {-kCornerInset, -kCornerInset}),
               "", 72.f, kTextColour);

    engine::RectTransform& close =
        Placed("close", root, {1.f, 1.f}, kCloseSize, {-kCornerInset, -kCornerInset});
    close.gameObject().AddComponent<engine::UiImage>().color = kCloseColour;
    auto& button = close.gameObject().AddComponent<engine::UiButton>();
    button.onClick.Subscribe([&m = mediation_] { m.CloseFullscreen(); });
    // Kept so that SetHouseAdCountdown can show and hide the button.
    close_ = &button;
    engine::RectTransform& cross = Child("x", close.gameObject());
    cross.StretchToParent();
    Label(cross, "X", 72.f, kDarkTextColour);
}

void UiAdPresentation::ShowHouseAd(const HouseAdView& ad) {
    // The labels written below exist only after the build.
    if (!houseAd_) BuildHouseAd();
    format_->text = FormatTitle(ad.format);
    // Adding 0.999 before the cast rounds up to whole seconds: 4.2 becomes 5.199 and shows 5,
    // while 5.0 becomes 5.999 and also shows 5. A countdown of 0 stays 0 and brings up the close
    // button at once.
    SetHouseAdCountdown(static_cast<int>(ad.countdownSeconds + 0.999f));
    // Activated last, so the advert does not appear with the texts of the previous show.
    houseAd_->SetActive(true);
}

void UiAdPresentation::SetHouseAdCountdown(int secondsLeft) {
    // Before the first show there is no label or button to update.
    if (!houseAd_) return;
    countdown_->text = std::to_string(secondsLeft);
    // The two conditions are opposites, so exactly one of the pair is active: at 1 the number, at
    // 0 or below the close button.
    countdown_->gameObject().SetActive(secondsLeft > 0);
    close_->gameObject().SetActive(secondsLeft <= 0);
}

void UiAdPresentation::HideHouseAd() {
    if (houseAd_) houseAd_->SetActive(false);
}

// Banner ---------------------------------------------------------------------------------

void UiAdPresentation::BuildBanner() {
    engine::GameObject& root = RootCanvas("sdk_banner", kBannerSortOrder);
    banner_ = &root;
    // The bottom position is provisional; ShowBanner sets the anchor on each call.
    engine::RectTransform& strip = Placed("strip", root, {0.5f, 0.f}, kBannerSize);
    auto& background = strip.gameObject().AddComponent<engine::UiImage>();
    background.raycastTarget = false;  // only the advert itself takes taps
    bannerBackground_ = &background;

    engine::RectTransform& creative = Child("creative", strip.gameObject());
    creative.StretchToParent();
    // An inset of 8 units on each side leaves the advert 704 x 96 within the 720 x 112 strip, with
    // the requested background visible as a border.
    creative.SetOffsetMin({8.f, 8.f});
    creative.SetOffsetMax({-8.f, -8.f});
    creative.gameObject().AddComponent<engine::UiImage>().color = kBannerCreativeColour;
    auto& button = creative.gameObject().AddComponent<engine::UiButton>();
    button.onClick.Subscribe([&m = mediation_] { m.ClickBanner(); });
    bannerButton_ = &button;
    engine::RectTransform& text = Child("text", creative.gameObject());
    text.StretchToParent();
    Label(text, "Dashfall - play more, win more!", 36.f, kDarkTextColour);
}

// The advert unit is ignored, since the same creative serves them all. Calling this for a visible
// banner updates its colour and position in place.
void UiAdPresentation::ShowBanner(std::string_view, BannerPosition position, glm::vec4 background) {
    if (!banner_) BuildBanner();
    bannerBackground_->color = background;
    const glm::vec2 anchor =
        position == BannerPosition::TopCenter ? glm::vec2(0.5f, 1.f) : glm::vec2(0.5f, 0.f);
    auto* strip = bannerBackground_->gameObject().GetComponent<engine::RectTransform>();
    // Anchor and pivot move together. At the top, both at y = 1 let the strip hang down from the
    // screen edge; with the pivot left at y = 0 it would sit above the edge, out of view.
    strip->SetAnchors(anchor, anchor);
    strip->SetPivot(anchor);
    banner_->SetActive(true);
}

void UiAdPresentation::HideBanner() {
    if (banner_) banner_->SetActive(false);
}

// Touch blocker --------------------------------------------------------------------------

void UiAdPresentation::BuildTouchBlocker(engine::GameObject& blocker) {
    // The order lies between the other two pieces: the shade covers the banner, while a house
    // advert stays above it and can still be closed.
    blocker.AddComponent<engine::Canvas>().sortingOrder = kTouchBlockerSortOrder;
    engine::RectTransform& shade = Child("shade", blocker);
    shade.StretchToParent();
    auto& image = shade.gameObject().AddComponent<engine::UiImage>();
    image.color = kShadeColour;
    image.raycastTarget = true;  // swallows the touch, also where it is nearly clear
}

}  // namespace sdk
