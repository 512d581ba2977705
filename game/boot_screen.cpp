/*
 * Draws the boot title and a progress bar out of UI objects and moves the bar as the boot
 * advances. Awake builds the canvas and keeps a handle to the fill image. Update polls the boot's
 * step each frame, times how long it has lasted, asks TargetProgress where the bar should be and
 * eases the shown value towards that, so the bar glides between steps instead of jumping.
 */
#include "game/boot_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/boot.h"

namespace vantro {
namespace {

constexpr float kTitleSize = 120.f;         // canvas units per em
constexpr glm::vec2 kBarSize{560.f, 14.f};  // canvas units
constexpr float kBarBelowCentre = 150.f;    // canvas units
// The share of the remaining gap closed per second, applied frame by frame: a frame of 1/60 s
// closes a tenth of it.
constexpr float kCatchUpPerSecond = 6.f;    // how fast the bar closes on its target
constexpr float kCreepSeconds = 4.f;        // time constant of the creep while waiting
constexpr glm::vec4 kBackdrop{0.12f, 0.16f, 0.3f, 1.f};
constexpr glm::vec4 kTrack{1.f, 1.f, 1.f, 0.15f};
constexpr glm::vec4 kFill{0.95f, 0.55f, 0.2f, 1.f};

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    return engine::CreateUiObject(parent.world(), name, &parent.transform());
}

}  // namespace

float BootScreen::TargetProgress(int step, float secondsInStep) {
    // Start, notifications, analytics, ads created, waiting for ads, done. The two
    // open-ended waits creep from their mark towards (never reaching) a ceiling below the
    // next step's mark.
    static constexpr float kMark[] = {0.1f, 0.3f, 0.5f, 0.65f, 0.75f, 1.f};
    // Where the ceiling equals the mark the creep adds nothing, so only steps 1 and 4 move with
    // time.
    static constexpr float kCeiling[] = {0.1f, 0.45f, 0.5f, 0.65f, 0.95f, 1.f};
    // The tables are indexed by the numeric value of Boot::Step, so their order and length must
    // follow that enum; the clamp keeps other values inside them.
    const int i = std::clamp(step, 0, 5);
    // Rises from 0 towards 1. After 4 s in step 1 it is about 0.63, so the result is 0.3 + 0.15 *
    // 0.63, about 0.39.
    const float crept = 1.f - std::exp(-std::max(secondsInStep, 0.f) / kCreepSeconds);
    return kMark[i] + (kCeiling[i] - kMark[i]) * crept;
}

void BootScreen::Awake() {
    auto& root = engine::CreateUiObject(world(), "boot screen", nullptr);
    root.AddComponent<engine::Canvas>().acceptsPointer = false;
    auto& backdrop = root.AddComponent<engine::UiImage>();
    backdrop.color = kBackdrop;
    backdrop.raycastTarget = false;

    auto& title = Child(root, "title");
    auto* titleRect = title.GetComponent<engine::RectTransform>();
    // Anchored across the full width at mid height; the zero width in the size delta therefore
    // means as wide as the parent.
    titleRect->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    titleRect->SetSizeDelta({0.f, 200.f});
    titleRect->SetAnchoredPosition({0.f, 40.f});
    auto& text = title.AddComponent<engine::UiText>();
    text.text = "Dashfall";
    text.fontSize = kTitleSize;
    text.bold = true;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;

    auto& track = Child(root, "progress");
    auto* trackRect = track.GetComponent<engine::RectTransform>();
    trackRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    trackRect->SetSizeDelta(kBarSize);
    trackRect->SetAnchoredPosition({0.f, -kBarBelowCentre});
    auto& trackImage = track.AddComponent<engine::UiImage>();
    trackImage.color = kTrack;
    trackImage.raycastTarget = false;

    auto& fill = Child(track, "fill");
    auto* fillRect = fill.GetComponent<engine::RectTransform>();
    // Stretched over the whole track, with progress shown through fillAmount; the rectangle itself
    // never changes size.
    fillRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    fillRect->SetSizeDelta({0.f, 0.f});
    auto& fillImage = fill.AddComponent<engine::UiImage>();
    fillImage.color = kFill;
    fillImage.type = engine::UiImage::Type::Filled;
    fillImage.fillMethod = engine::UiImage::FillMethod::Horizontal;
    fillImage.fillAmount = 0.f;
    fillImage.raycastTarget = false;
    fill_ = &fillImage;
}

void BootScreen::Update() {
    const Boot* b = boot.Get();
    // With no boot to follow the bar settles at the first mark, 0.1.
    const int step = b ? static_cast<int>(b->step()) : 0;
    // Real time keeps the bar's motion independent of the time scale, unlike the boot's own
    // pauses.
    const float dt = engine::Time::unscaledDeltaTime();
    // lastStep_ starts at -1, so the first update takes this branch too. The clock restarts at 0,
    // which makes the new step's mark the first target.
    if (step != lastStep_) {
        lastStep_ = step;
        secondsInStep_ = 0.f;
    } else {
        secondsInStep_ += dt;
    }
    const float target = TargetProgress(step, secondsInStep_);
    // From 0.1 towards 0.3 with dt 0.05, 30% of the gap is closed, giving 0.16. The cap at 1 stops
    // a long frame from overshooting: 0.5 s would otherwise give a factor of 3.
    shown_ += (target - shown_) * std::min(1.f, dt * kCatchUpPerSecond);
    if (engine::UiImage* fill = fill_.Get()) fill->fillAmount = shown_;
}

}  // namespace vantro
