// Attribution: connects once the ads are up and on every return to the foreground.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/files.h"
#include "services/adz/adz.h"
#include "services/attribution/attribution_utils.h"
#include "services/ios/ios_utils.h"
#include "services/platform/attribution_sdk.h"
#include "services/platform/mediation_sdk.h"
#include "tests/game/services_test_support.h"

namespace {

using servicestest::ServicesTest;
using vantro::adz::Adz;
using vantro::attribution::AttributionUtils;

// Brings the ads up with a given application key and checks when the attribution adapter connects.
// The tests never make the adapter themselves: it appears in the course of the ads' start-up,
// takes its key from the installed settings and creates an SDK client only if the key is accepted.
// After that, each return from the background connects the same client again. A refused key leaves
// the adapter in place without a client.
constexpr const char* kKey = "Q7W2E9R4T6Y1U3I8O5P0A2S4D6F8G1H3";

class AttributionTest : public ServicesTest {
  protected:
    sdk::Attribution& Sdk() { return sdk::Platform::Get().attribution(); }

    // The key must be in the settings before Install, and the wait ends when a rewarded ad can be
    // shown, by which time the tests expect the adapter to exist.
    void StartAds(const std::string& key) {
        sdk::ServiceSettings s = QuickSettings();
        s.attribution.appKey = key;
        Install(s);
        world().CreateObject("adz").AddComponent<Adz>();
        ASSERT_TRUE(RunUntil([] { return Adz::IsRewaredAdAvailable(); }));
    }
};

TEST_F(AttributionTest, ConnectsOnStartAndOnEachReturnToTheForeground) {
    StartAds(kKey);
    ASSERT_NE(AttributionUtils::instance(), nullptr);
    EXPECT_TRUE(AttributionUtils::instance()->gameObject().keptAcrossLoads());
    // The pointer is held through the pauses below, so the count of 6 also shows that reconnecting
    // goes through this client and does not replace it.
    sdk::AttributionClient* client = Sdk().client();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->connects(), 1);
    EXPECT_EQ(client->conversionValue(), 0);
    EXPECT_EQ(Sdk().storeType(), sdk::StoreType::GooglePlay);
    EXPECT_EQ(Sdk().optOutParameters(),
              (std::vector<std::string>{"locale", "timezone", "build_id"}));

    // Pausing must leave the count alone and resuming must add one: with i = 2 the count is 3
    // while paused and 4 afterwards. The start plus five returns make 6.
    for (int i = 0; i < 5; ++i) {
        eng().SetApplicationPaused(true);
        EXPECT_EQ(client->connects(), 1 + i) << "going to the background does nothing";
        eng().RunFrames(1);
        eng().SetApplicationPaused(false);
        eng().RunFrames(1);
    }
    EXPECT_EQ(client->connects(), 6);

    // Reconnecting does not multiply the revenue listener.
    const int before = client->revenueReports();
    // The client has connected six times by now. Had each connect added a listener, this single ad
    // would be reported six times instead of once.
    ASSERT_TRUE(Adz::Instance()->ShowRewaredAd([] {}));
    eng().RunFrames(2);
    EXPECT_EQ(client->revenueReports(), before + 1);
}

TEST_F(AttributionTest, InitTwiceKeepsOneAdapter) {
    StartAds(kKey);
    AttributionUtils* first = AttributionUtils::instance();
    // StartAds has already led to one Init, so this is the second. The frame after it gives a
    // surplus adapter time to show up before the objects are counted.
    AttributionUtils::Init();
    eng().RunFrames(1);
    EXPECT_EQ(AttributionUtils::instance(), first);
    EXPECT_EQ(world().FindObjectsOfType<AttributionUtils>().size(), 1u);
    EXPECT_EQ(Sdk().client()->connects(), 1);
}

TEST_F(AttributionTest, WithoutAValidKeyNothingConnectsAndTheKeyIsNotLogged) {
    // The last key is kKey in lower case: same length and same characters otherwise, so its
    // refusal shows that case counts.
    const std::string keys[] = {"", "short-key", "q7w2e9r4t6y1u3i8o5p0a2s4d6f8g1h3"};
    for (const std::string& key : keys) {
        Relaunch();
        // Taken after Relaunch and before the start, so the check asks for exactly one new refusal
        // per key, whatever the log already holds from earlier rounds.
        const int refusals = CountLogged("[attribution] no valid application key");
        StartAds(key);
        EXPECT_NE(AttributionUtils::instance(), nullptr) << key;
        EXPECT_EQ(Sdk().client(), nullptr) << key;
        EXPECT_EQ(CountLogged("[attribution] no valid application key"), refusals + 1) << key;
        if (!key.empty()) {
            EXPECT_FALSE(Logged(key)) << "the key stays out of the log";
        }
    }
}

TEST_F(AttributionTest, TheKeyComesFromTheSettingsFile) {
    // The key is spliced between two raw strings to form {"attribution": {"app_key": "..."}}. The
    // file has to exist before Relaunch, and Install is not called, so the key can only come from
    // the file and not from the test's settings.
    ASSERT_TRUE(engine::files::WriteTextAtomic(
        dataDir_ / "services.json",
        std::string(R"({"attribution": {"app_key": ")") + kKey + R"("}})"));
    Relaunch();
    EXPECT_EQ(AttributionUtils::appKey(), kKey);
    EXPECT_FALSE(Logged(kKey));
}

TEST_F(AttributionTest, IosConsentHasFixedAnswers) {
    using vantro::ios::IOS_Utils;
    EXPECT_FALSE(IOS_Utils::IsConsentReq());
    EXPECT_EQ(IOS_Utils::GetATTStatus(), IOS_Utils::ATTStatus::AUTHORIZED);
    // The numbers are pinned as well as the names; they match Apple's own tracking authorization
    // values, where 0 is not determined and 3 is authorized.
    EXPECT_EQ(static_cast<int>(IOS_Utils::ATTStatus::AUTHORIZED), 3);
    EXPECT_EQ(static_cast<int>(IOS_Utils::ATTStatus::NOT_DETERMINED), 0);
}

}  // namespace
