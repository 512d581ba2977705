// What the advert services put on screen: house advert, banner and touch blocker, tapped
// through the real pointer input and UI routing.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/adz/adz.h"
#include "services/platform/mediation_sdk.h"
#include "services/platform/platform.h"
#include "services/platform/ui_ad_presentation.h"
#include "tests/game/services_test_support.h"
#include "tests/support/ui_fixture.h"

namespace {

using sdk::UiAdPresentation;
using vantro::adz::Adz;

// Checks adverts the way a player meets them: taps go to screen positions, and results are read
// from canvases, texts and click counts. SetUp installs UiAdPresentation, adds Adz and waits until
// the banner exists and both full-screen formats are loaded, so a test can show an advert at once.
// A show request then passes from Adz to the mediation object, and the presentation draws it.
// Sorting orders settle who gets a tap: the banner has 40, the touch blocker 50 and the house
// advert 60.
class AdsScreenTest : public testsupport::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        sdk::ServiceSettings s = servicestest::QuickServiceSettings();
        platform().SetSettings(s);
        // Set before Adz exists, so that the banner and adverts it requests appear on this
        // presentation.
        screen_ = &platform().SetPresentation<UiAdPresentation>(platform().mediation());
        world().CreateObject("adz").AddComponent<Adz>();
        ASSERT_TRUE(eng().RunUntil(
            [&] {
                return Adz::IsRewaredAdAvailable() && screen_->banner() &&
                       platform().mediation().IsInterstitialReady(Adz::id_maxInterstitial());
            },
            600));
    }
    sdk::Platform& platform() { return sdk::Platform::Get(); }
    // The component's object must carry a RectTransform. An inactive object works too, which lets
    // a test aim at a hidden close button.
    static glm::vec2 Centre(engine::Component& c) {
        return c.gameObject().GetComponent<engine::RectTransform>()->screenRect().center();
    }
    // A full-screen game button under everything, counting its clicks.
    engine::UiButton& GameButton() {
        engine::Canvas& canvas = MakeCanvas("game", 0);
        engine::RectTransform& rt = MakeRect("play", &canvas.transform(), {1920.f, 1080.f});
        rt.gameObject().AddComponent<engine::UiImage>();
        auto& button = rt.gameObject().AddComponent<engine::UiButton>();
        button.onClick.Subscribe([this] { ++gameClicks_; });
        return button;
    }

    // Refers to the object returned by SetPresentation; the fixture does not delete it.
    UiAdPresentation* screen_ = nullptr;
    int gameClicks_ = 0;
};

TEST_F(AdsScreenTest, HouseAdvertCountsDownThenClosesWithItsButton) {
    int closed = 0;
    ASSERT_TRUE(Adz::Instance()->ShowInterstitialAd([&] { ++closed; }));
    eng().RunFrames(2);
    ASSERT_NE(screen_->houseAd(), nullptr);
    EXPECT_TRUE(screen_->houseAd()->activeInHierarchy());
    EXPECT_EQ(screen_->houseAd()->GetComponent<engine::Canvas>()->sortingOrder, 60);
    EXPECT_EQ(screen_->countdownText()->text, "3");
    EXPECT_FALSE(screen_->closeButton()->gameObject().activeInHierarchy());

    // Just over one second has passed since the show, so 3 has become 2; the extra 0.1 s keeps the
    // check clear of the moment of change.
    eng().RunSeconds(1.1f);
    EXPECT_EQ(screen_->countdownText()->text, "2");
    ASSERT_TRUE(eng().RunUntil(
        [&] { return screen_->closeButton()->gameObject().activeInHierarchy(); }, 200));
    EXPECT_FALSE(screen_->countdownText()->gameObject().activeInHierarchy());

    Tap(Centre(*screen_->closeButton()));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(screen_->houseAd()->activeInHierarchy());
    EXPECT_FALSE(platform().mediation().fullscreenVisible());
}

TEST_F(AdsScreenTest, TappingTheAdvertClicksItAndKeepsItUp) {
    int clicks = 0;
    platform().mediation().rewarded.clicked.Subscribe(
        [&](const std::string&, const sdk::AdInfo&) { ++clicks; });
    ASSERT_TRUE(Adz::Instance()->ShowRewaredAd([] {}));
    eng().RunFrames(2);
    Tap({960.f, 300.f});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(screen_->houseAd()->activeInHierarchy());
    // Where the close button will be, during the countdown: the advert takes the tap.
    Tap(Centre(*screen_->closeButton()));
    // Only the button's position was used: while inactive it takes no tap, so the advert is not
    // closed early.
    EXPECT_TRUE(platform().mediation().fullscreenVisible());
}

TEST_F(AdsScreenTest, TouchBlockerSwallowsTouchesWhileUp) {
    engine::UiButton& game = GameButton();
    Tap(Centre(game));
    // A first tap without the blocker proves that the button works, so the unchanged count further
    // down is the blocker's doing.
    ASSERT_EQ(gameClicks_, 1);

    Adz::Instance()->BlockTouch(true);
    engine::GameObject* blocker = world().Find(Adz::kTouchBlockerName);
    ASSERT_NE(blocker, nullptr);
    // 50 lies above the banner's 40 and below the house advert's 60, so an advert stays tappable
    // while the blocker covers the game.
    EXPECT_EQ(blocker->GetComponent<engine::Canvas>()->sortingOrder, 50);
    auto* shade = blocker->GetComponentInChildren<engine::UiImage>();
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->color, glm::vec4(0.f, 0.f, 0.f, 0.2f));
    Tap(Centre(game));
    EXPECT_EQ(gameClicks_, 1) << "the blocker took the tap";

    Adz::Instance()->BlockTouch(false);
    Tap(Centre(game));
    EXPECT_EQ(gameClicks_, 2);
}

TEST_F(AdsScreenTest, BannerSitsAtTheBottomCentreAndTakesTaps) {
    engine::GameObject* banner = screen_->banner();
    ASSERT_TRUE(banner->activeInHierarchy());
    EXPECT_EQ(banner->GetComponent<engine::Canvas>()->sortingOrder, 40);
    const engine::UiRect rect =
        screen_->bannerButton()->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(rect.center().x, 960.f, 1.f);
    // Screen y grows upwards, so a small min.y means close to the bottom edge: the banner starts
    // within 20 units of it and ends below 200.
    EXPECT_LT(rect.min.y, 20.f);
    EXPECT_LT(rect.max().y, 200.f);
    int clicks = 0;
    platform().mediation().banner.clicked.Subscribe(
        [&](const std::string&, const sdk::AdInfo&) { ++clicks; });
    Tap(rect.center());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
