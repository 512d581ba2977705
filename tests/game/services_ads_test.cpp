// Ads facade: start-up, showing and closing, back-off, display failures, the blocker.
#include <gtest/gtest.h>

#include <any>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "services/adz/adz.h"
#include "services/adz/adz_prebid.h"
#include "services/analytics/analytics_utils.h"
#include "services/platform/mediation_sdk.h"
#include "services/platform/prebid_sdk.h"
#include "tests/game/services_test_support.h"

namespace {

using servicestest::ServicesTest;
using vantro::adz::Adz;

// Drives Adz against an SDK whose delays, fill rate and failures are set through ServiceSettings.
// The settings must be installed before the facade is created; StartAds does both and then runs
// the engine until the two full-screen formats are loaded. A show request goes from Adz to Sdk(),
// and its result can be seen on Screen(). Closing or failing comes back as an SDK event, upon
// which Adz runs the caller's callback, lowers the blocker and loads the next advert. Many checks
// read the log, so event names and their counts are part of the tested behaviour.
class AdsTest : public ServicesTest {
  protected:
    sdk::Mediation& Sdk() { return sdk::Platform::Get().mediation(); }

    Adz& CreateAds() { return world().CreateObject("adz").AddComponent<Adz>(); }

    // Facade up, banner shown, both full-screen slots loaded.
    Adz& StartAds(const sdk::ServiceSettings& settings = QuickSettings()) {
        Install(settings);
        Adz& adz = CreateAds();
        // EXPECT is used because gtest's ASSERT macros return void and do not compile in a
        // function that returns a value.
        EXPECT_TRUE(RunUntil([&] {
            return Adz::IsRewaredAdAvailable() &&
                   Sdk().IsInterstitialReady(Adz::id_maxInterstitial());
        }));
        return adz;
    }

    // Runs until the close button shows, then presses it.
    void WatchToTheEnd() {
        // Needs a full-screen advert that is showing or about to show. The wait matters because
        // CloseFullscreen refuses during the countdown.
        ASSERT_TRUE(RunUntil([&] { return Screen().closeButtonVisible(); }));
        ASSERT_TRUE(Sdk().CloseFullscreen());
    }

    // The blocker object is built once and kept, so null here means that it is lowered, not that
    // it was destroyed.
    bool BlockerUp() { return world().Find(Adz::kTouchBlockerName) != nullptr; }
};

TEST_F(AdsTest, ReadyOnlyOnceTheSdkHasInitialised) {
    sdk::ServiceSettings s = QuickSettings();
    s.ads.initDelaySeconds = 1.0f;
    Install(s);
    EXPECT_FALSE(Adz::ready()) << "no facade yet";
    CreateAds();
    // 0.9 s falls short of the 1.0 s delay. The wait below then allows another 0.5 s, up to about
    // 1.4 s in all, for ready to turn true.
    eng().RunSeconds(0.9f);
    EXPECT_FALSE(Adz::ready());
    EXPECT_FALSE(Adz::Instance()->ShowRewaredAd([] {})) << "show refused before ready";
    EXPECT_FALSE(Adz::Instance()->ShowInterstitialAd([] {}));
    ASSERT_TRUE(RunUntil([] { return Adz::ready(); }, 0.5f));
    EXPECT_FALSE(Adz::IsRewaredAdAvailable()) << "ready before any advert has loaded";
    EXPECT_NE(Adz::Instance()->adz_prebid(), nullptr);
}

TEST_F(AdsTest, StartUpShowsTheBannerAndLoadsBothFormatsAfterTheirPrebids) {
    StartAds();
    EXPECT_EQ(Adz::id_maxBanner(), "and-banner-7f3a21") << "ids come from Adz/adz_max_id";
    EXPECT_TRUE(Logged("[adz] ad_interstitial_starttoload"));
    EXPECT_TRUE(Logged("[adz] ad_reward_starttoload"));
    // StartAds waits only for the two full-screen formats, so the banner gets a wait of its own.
    ASSERT_TRUE(RunUntil([&] { return Screen().bannerVisible(); }));
    EXPECT_EQ(Screen().bannerUnit(), Adz::id_maxBanner());
    EXPECT_EQ(Screen().bannerPosition(), sdk::BannerPosition::BottomCenter);
    EXPECT_EQ(Screen().bannerBackground(), glm::vec4(0.f)) << "fully transparent";
    EXPECT_TRUE(Logged("[adz] ad_banner_show"));

    // Each unit got its pre-bid answer as a local extra parameter.
    for (const std::string& unit :
         {Adz::id_maxBanner(), Adz::id_maxInterstitial(), Adz::id_maxRewarded()}) {
        const std::any* bid = Sdk().LocalExtraParameter(unit, std::string(sdk::kPrebidResponseKey));
        ASSERT_NE(bid, nullptr) << unit;
        // The pointer form of any_cast returns null when the stored type differs, so this checks
        // the type of the answer and not just its presence.
        EXPECT_NE(std::any_cast<sdk::PrebidResponse>(bid), nullptr);
    }
    const sdk::Prebid& prebid = sdk::Platform::Get().prebid();
    EXPECT_EQ(prebid.appId(), "prebid-android-app-9d20");
    EXPECT_TRUE(prebid.testMode());
    EXPECT_EQ(prebid.adNetwork(), sdk::Mediation::kProviderName);
    EXPECT_EQ(prebid.liveRequests(), 0u) << "answered requests are disposed of";
    EXPECT_FALSE(Logged("prebid-android-app-9d20")) << "the application key is masked in the log";
}

TEST_F(AdsTest, FailedPrebidsStillLoadAndAttachTheError) {
    sdk::ServiceSettings s = QuickSettings();
    s.prebid.fail = true;
    // Half of the test already happens here: StartAds can only finish its wait cleanly if both
    // formats load in spite of the failed pre-bids.
    StartAds(s);
    const std::any* error =
        Sdk().LocalExtraParameter(Adz::id_maxInterstitial(), std::string(sdk::kPrebidErrorKey));
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::any_cast<sdk::PrebidError>(error), nullptr);
}

TEST_F(AdsTest, PrebidThatNeverInitialisesLoadsNothingButAdzIsReady) {
    sdk::ServiceSettings s = QuickSettings();
    // With -1 the pre-bid side never comes up. Loads wait for it, so no request goes out in the 20
    // s below, whereas Adz::ready() does not depend on it.
    s.prebid.initDelaySeconds = -1.f;
    Install(s);
    CreateAds();
    eng().RunSeconds(20.f);
    EXPECT_TRUE(Adz::ready());
    EXPECT_EQ(Sdk().loadRequests(sdk::AdFormat::Interstitial), 0);
    EXPECT_EQ(Sdk().loadRequests(sdk::AdFormat::Rewarded), 0);
    EXPECT_FALSE(Screen().bannerVisible());
}

TEST_F(AdsTest, SecondAdzDestroysItsObjectAndTheFirstSurvivesSceneLoads) {
    Install();
    eng().scenes().Register(5, "Other", [](engine::World& w) { w.CreateObject("thing"); });
    Adz& first = CreateAds();
    engine::GameObject& second = world().CreateObject("adz2");
    second.AddComponent<Adz>();
    // The handle turns false once its object is destroyed; the plain reference would dangle and
    // could not be tested.
    engine::Handle<engine::GameObject> secondHandle(&second);
    eng().RunFrames(1);
    EXPECT_FALSE(secondHandle) << "the duplicate's whole object is destroyed";
    EXPECT_EQ(Adz::Instance(), &first);

    eng().scenes().LoadScene(5);
    eng().RunFrames(2);
    EXPECT_EQ(Adz::Instance(), &first);
    // Start-up goes on across the scene load and still reaches ready.
    ASSERT_TRUE(RunUntil([] { return Adz::ready(); }));
}

TEST_F(AdsTest, InterstitialShowsBehindTheBlockerAndCallsBackOnceOnClose) {
    StartAds();
    int closed = 0;
    EXPECT_FALSE(BlockerUp());
    ASSERT_TRUE(Adz::Instance()->ShowInterstitialAd([&] { ++closed; }));
    eng().RunFrames(2);
    EXPECT_TRUE(Screen().houseAdVisible());
    EXPECT_EQ(Screen().houseAd().format, sdk::AdFormat::Interstitial);
    EXPECT_EQ(Screen().countdown(), 3) << "countdown of interstitial_seconds";
    EXPECT_TRUE(BlockerUp());
    // The whole line is compared because ad_interstitial_starttoload, logged by the earlier load,
    // begins with the same text.
    EXPECT_TRUE(LoggedLine("[adz] ad_interstitial_start"));
    EXPECT_FALSE(Sdk().CloseFullscreen()) << "no close button during the countdown";

    // A little over one second after the show the countdown has gone from 3 to 2, so the advert is
    // still running when it is clicked.
    eng().RunSeconds(1.2f);
    EXPECT_EQ(Screen().countdown(), 2);
    Sdk().ClickFullscreen();
    EXPECT_EQ(CountLogged("[adz] ad_click"), 1);
    EXPECT_TRUE(Logged("[adz] ad_interstitial_click"));

    WatchToTheEnd();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Screen().houseAdVisible());
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(Logged("[adz] ad_interstitial_end"));
    EXPECT_EQ(CountLogged("[adz] ad_interstitial_starttoload"), 2) << "a new one loads";

    // A stray second close event without a new show request runs nothing.
    Sdk().interstitial.hidden.Raise(Adz::id_maxInterstitial(), sdk::AdInfo{});
    // The real close used up the stored callback, so the repeated event finds nothing to run.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(RunUntil([&] { return Sdk().IsInterstitialReady(Adz::id_maxInterstitial()); }));
}

TEST_F(AdsTest, RewardedCompletesOnCloseAndPaysOncePerShow) {
    StartAds();
    int rewards = 0;
    ASSERT_TRUE(Adz::IsRewaredAdAvailable());
    ASSERT_TRUE(Adz::Instance()->ShowRewaredAd([&] { ++rewards; }));
    EXPECT_FALSE(Adz::IsRewaredAdAvailable()) << "a shown advert is used up";
    eng().RunFrames(2);
    EXPECT_TRUE(BlockerUp());
    EXPECT_TRUE(LoggedLine("[adz] ad_reward_start"));
    EXPECT_TRUE(LoggedLine("[adz] ad_reward"));
    WatchToTheEnd();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(BlockerUp());
    EXPECT_TRUE(Logged("[adz] ad_reward_end"));

    // Raised by hand, as if the SDK reported the same close twice; the reward belongs to the show
    // request and was spent on the first close.
    Sdk().rewarded.hidden.Raise(Adz::id_maxRewarded(), sdk::AdInfo{});
    EXPECT_EQ(rewards, 1) << "a repeated close event pays nothing";
    ASSERT_TRUE(RunUntil([] { return Adz::IsRewaredAdAvailable(); }));
}

TEST_F(AdsTest, NothingLoadedRefusesAndLogsNotLoaded) {
    sdk::ServiceSettings s = QuickSettings();
    // At a fill rate of 0 every load fails, so Adz gets ready but never has an advert to show.
    s.ads.fillRate = 0.f;
    Install(s);
    CreateAds();
    ASSERT_TRUE(RunUntil([] { return Adz::ready(); }));
    eng().RunSeconds(3.f);
    int calls = 0;
    EXPECT_FALSE(Adz::IsRewaredAdAvailable());
    EXPECT_FALSE(Adz::Instance()->ShowRewaredAd([&] { ++calls; }));
    EXPECT_FALSE(Adz::Instance()->ShowInterstitialAd([&] { ++calls; }));
    EXPECT_TRUE(Logged("[adz] ad_reward_notloaded"));
    EXPECT_TRUE(Logged("[adz] ad_interstitial_notloaded"));
    // Gives a late callback time to turn up. A refused show must drop its callback, not keep it
    // for an advert that loads later.
    eng().RunSeconds(1.f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(BlockerUp());
}

TEST_F(AdsTest, RetryDelayDoublesUpTo64Seconds) {
    // The delay is two to the power of the attempt with a ceiling of 64 s: attempt 5 gives 32,
    // while 7 and even 30 give the same 64 as 6.
    const std::pair<int, float> table[] = {{1, 2.f},  {2, 4.f},  {3, 8.f},  {4, 16.f},
                                           {5, 32.f}, {6, 64.f}, {7, 64.f}, {30, 64.f}};
    for (auto [attempt, seconds] : table) EXPECT_EQ(Adz::RetryDelaySeconds(attempt), seconds);
}

TEST_F(AdsTest, LoadFailuresRetryAfter2To64SecondsAndASuccessResetsTheCount) {
    sdk::ServiceSettings s = QuickSettings();
    s.ads.fillRate = 0.f;
    Install(s);
    CreateAds();
    // Nine loads: the first, then retries after 2, 4, 8, 16, 32, 64, 64, 64 s.
    ASSERT_TRUE(
        RunUntil([&] { return CountLogged("[adz] ad_interstitial_starttoload") >= 9; }, 300.f));
    const std::vector<double> starts = LogTimes("[adz] ad_interstitial_starttoload");
    // Nine starts make eight gaps. These waits add up to 254 s, and with eight short load delays
    // on top they fit into the 300 s limit above.
    const float waits[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (size_t i = 0; i < std::size(waits); ++i) {
        const double gap = starts[i + 1] - starts[i];
        // The wait begins when a load fails, not when it starts, so each gap also contains the
        // load delay. The tolerance of 0.05 s absorbs the frame steps.
        EXPECT_NEAR(gap, s.ads.loadDelaySeconds + waits[i], 0.05) << "retry " << i + 1;
    }
    // The run stopped as the ninth load started, so that one has no result yet and only eight
    // failures are counted.
    EXPECT_EQ(CountLogged("[adz] ad_interstitial_failtoload"), 8);
    EXPECT_EQ(Adz::Instance()->retryAttempt(), 8);
    // A lower bound is enough here, because the run was stopped by the interstitial's log and the
    // rewarded load need not be at the same step.
    EXPECT_GE(Adz::Instance()->rwdRetryAttempt(), 8) << "rewarded follows the same schedule";

    s.ads.fillRate = 1.f;
    sdk::Platform::Get().SetSettings(s);
    // 70 s leaves room for one more full 64 s wait, in case the load already under way still
    // fails.
    ASSERT_TRUE(
        RunUntil([&] { return Sdk().IsInterstitialReady(Adz::id_maxInterstitial()); }, 70.f));
    EXPECT_EQ(Adz::Instance()->retryAttempt(), 0);
}

TEST_F(AdsTest, BackOffWaitsInScaledTime) {
    sdk::ServiceSettings s = QuickSettings();
    s.ads.fillRate = 0.f;
    Install(s);
    CreateAds();
    ASSERT_TRUE(RunUntil([&] { return CountLogged("[adz] ad_interstitial_failtoload") == 1; }));
    // The first retry is due after 2 s, so 10 s at time scale 0 would easily reveal a wait that
    // ignored the scale.
    engine::Time::SetTimeScale(0.f);
    eng().RunSeconds(10.f);
    EXPECT_EQ(CountLogged("[adz] ad_interstitial_starttoload"), 1) << "paused: no retry";
    engine::Time::SetTimeScale(1.f);
    // The 2 s wait may still be almost whole after the pause; 2.1 s covers it with a small margin.
    EXPECT_TRUE(
        RunUntil([&] { return CountLogged("[adz] ad_interstitial_starttoload") == 2; }, 2.1f));
}

TEST_F(AdsTest, InterstitialDisplayFailureReloadsAndReleasesTheCaller) {
    StartAds();
    int closed = 0;
    Sdk().FailNextDisplays(1);
    // True means only that the request was accepted. The display failure arrives afterwards as an
    // event, so callers have to rely on the callback to go on.
    ASSERT_TRUE(Adz::Instance()->ShowInterstitialAd([&] { ++closed; }));
    eng().RunFrames(2);
    EXPECT_TRUE(Logged("[adz] ad_interstitial_failtoplay"));
    EXPECT_FALSE(LoggedLine("[adz] ad_interstitial_start"));
    EXPECT_FALSE(BlockerUp());
    EXPECT_FALSE(Screen().houseAdVisible());
    EXPECT_EQ(closed, 1) << "the caller's flow goes on without the advert";
    // The first load came from start-up, the second from the failure itself: a failed display uses
    // up the advert and a new one is requested at once.
    EXPECT_EQ(CountLogged("[adz] ad_interstitial_starttoload"), 2);
    ASSERT_TRUE(RunUntil([&] { return Sdk().IsInterstitialReady(Adz::id_maxInterstitial()); }));
    // Time for the replacement to load and settle; it must not run the old callback again.
    eng().RunSeconds(5.f);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsTest, RewardedDisplayFailurePaysNothingAndTellsTheWaitingScreen) {
    StartAds();
    int rewards = 0, failures = 0;
    Sdk().FailNextDisplays(1);
    // The second callback is for a failed display. Here it alone runs, so a waiting screen can
    // leave its waiting state without paying a reward.
    ASSERT_TRUE(Adz::Instance()->ShowRewaredAd([&] { ++rewards; }, [&] { ++failures; }));
    eng().RunFrames(2);
    EXPECT_TRUE(Logged("[adz] ad_reward_failtoplay"));
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(BlockerUp());
    ASSERT_TRUE(RunUntil([] { return Adz::IsRewaredAdAvailable(); }));
    // The failed request's callbacks are gone: the next close pays only the next show.
    int next = 0;
    ASSERT_TRUE(Adz::Instance()->ShowRewaredAd([&] { ++next; }));
    WatchToTheEnd();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(failures, 1);
}

TEST_F(AdsTest, NoInterstitialAdRefusesSilentlyEvenWhenLoaded) {
    StartAds();
    Adz::noInterstitialAd = true;
    // Comparing the number of log lines catches any output at all, where a search would rule out
    // only one known text.
    const int before = static_cast<int>(logLines().size());
    EXPECT_FALSE(Adz::Instance()->ShowInterstitialAd([] {}));
    EXPECT_EQ(static_cast<int>(logLines().size()), before) << "logs nothing";
    // The refusal does not use up the loaded advert, so it can still be shown once the flag is
    // cleared.
    EXPECT_TRUE(Sdk().IsInterstitialReady(Adz::id_maxInterstitial()));
    EXPECT_TRUE(Adz::Instance()->ShowRewaredAd([] {})) << "rewarded adverts are unaffected";
}

TEST_F(AdsTest, NoInterstitialAdGoesBackToFalseWithTheRun) {
    StartAds();
    Adz::noInterstitialAd = true;
    // The flag is static and would outlive the Adz object, so the new run has to reset it.
    // Instance() is null because this run has not created a facade yet.
    Relaunch();
    EXPECT_FALSE(Adz::noInterstitialAd);
    EXPECT_EQ(Adz::Instance(), nullptr);
}

TEST_F(AdsTest, ShowWhileAnotherAdvertIsUpGoesToTheSdkUnchanged) {
    StartAds();
    int closed = 0, rewards = 0;
    ASSERT_TRUE(Adz::Instance()->ShowInterstitialAd([&] { ++closed; }));
    eng().RunFrames(2);
    // Accepted because a rewarded advert is loaded; Adz does not check for one already on screen.
    // The SDK's refusal follows as a display failure, while the interstitial stays up and still
    // calls back when it closes.
    ASSERT_TRUE(Adz::Instance()->ShowRewaredAd([&] { ++rewards; }));
    eng().RunFrames(2);
    EXPECT_TRUE(Logged("[adz] ad_reward_failtoplay")) << "the SDK refused the second one";
    EXPECT_FALSE(BlockerUp()) << "the facade lowered the blocker for the failed one";
    WatchToTheEnd();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdsTest, TouchBlockerIsMadeOnceAndKeptAcrossSceneLoads) {
    StartAds();
    eng().scenes().Register(5, "Other", [](engine::World&) {});
    ASSERT_TRUE(Adz::Instance()->ShowRewaredAd([] {}));
    eng().RunFrames(2);
    ASSERT_TRUE(BlockerUp());
    // The scene changes while the advert is up, the moment when a blocker owned by the old scene
    // would disappear with it.
    eng().scenes().LoadScene(5);
    eng().RunFrames(1);
    EXPECT_TRUE(BlockerUp()) << "still up after a scene load";
    WatchToTheEnd();
    EXPECT_FALSE(BlockerUp());
    ASSERT_TRUE(RunUntil([] { return Adz::IsRewaredAdAvailable(); }));
    ASSERT_TRUE(Adz::Instance()->ShowRewaredAd([] {}));
    eng().RunFrames(2);
    EXPECT_TRUE(BlockerUp());
    // Two shows with a scene load between them, yet one build: the second show raises the object
    // kept from the first.
    EXPECT_EQ(Screen().touchBlockersBuilt(), 1);
}

TEST_F(AdsTest, AutoCloseSettingPressesCloseAfterTheCountdown) {
    sdk::ServiceSettings s = QuickSettings();
    s.ads.autoCloseSeconds = 1.f;
    StartAds(s);
    int closed = 0;
    ASSERT_TRUE(Adz::Instance()->ShowInterstitialAd([&] { ++closed; }));
    // The 3 s countdown and the 1 s setting put the close at about 4 s after the show. The checks
    // at 3.5 s and 4.5 s lie on either side of it.
    eng().RunSeconds(3.5f);
    EXPECT_EQ(closed, 0);
    eng().RunSeconds(1.f);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsTest, RevenueReportsSendAdImpressionStraightToTheService) {
    Install();
    vantro::analytics::AnalyticsUtils::Init();
    // Analytics has to be up before the adverts start, so that start-up events such as
    // ad_banner_show reach the sink counted below.
    ASSERT_TRUE(RunUntil([] { return vantro::analytics::AnalyticsUtils::isAnalyticsReady(); }));
    StartAds();
    ASSERT_TRUE(Adz::Instance()->ShowInterstitialAd([] {}));
    eng().RunFrames(2);
    // A local copy, which keeps the iterator found below valid for the rest of the test.
    const auto sink = Sink();
    // Filtered by format as well as by name, so that an impression from another format, such as
    // the banner, is not picked by mistake.
    auto it = std::find_if(sink.begin(), sink.end(), [](const servicestest::SinkEvent& e) {
        return e.name == "ad_impression" && e.params.value("ad_format", "") == "interstitial";
    });
    ASSERT_NE(it, sink.end());
    std::vector<std::string> keys;
    for (auto p = it->params.begin(); p != it->params.end(); ++p) keys.push_back(p.key());
    // Compares the order as well as the names, so a missing, extra or moved parameter fails.
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                              "ad_format", "value", "currency"}));
    EXPECT_EQ(it->params["ad_platform"], std::string(sdk::Mediation::kProviderName));
    EXPECT_EQ(it->params["ad_source"], "HouseAds");
    EXPECT_EQ(it->params["ad_unit_name"], Adz::id_maxInterstitial());
    EXPECT_DOUBLE_EQ(it->params["value"].get<double>(), 0.01);
    EXPECT_EQ(it->params["currency"], "USD");
    EXPECT_GE(SinkCount("ad_banner_show"), 1);
    EXPECT_EQ(SinkCount("ad_interstitial_start"), 1);
    EXPECT_EQ(SinkCount("ad_interstitial_count"), 1) << "the catalogue counted the display";
}

TEST_F(AdsTest, BannerClickLogsBothClickEvents) {
    StartAds();
    ASSERT_TRUE(RunUntil([&] { return Screen().bannerVisible(); }));
    Sdk().ClickBanner();
    // One click gives two events: ad_click, which the interstitial logs too, and the banner's own
    // name.
    EXPECT_TRUE(Logged("[adz] ad_click"));
    EXPECT_TRUE(Logged("[adz] ad_banner_click"));
}

}  // namespace
