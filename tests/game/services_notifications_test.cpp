// Local notifications: permission and channel at start, scheduling and cancelling by id.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "services/notifications/game_notification.h"
#include "services/platform/notification_center.h"
#include "tests/game/services_test_support.h"

namespace {

using engine::DateTime;
using engine::PlayerPrefs;
using gameplay::utils::GameNotification;
using servicestest::ServicesTest;

// Runs the notification component against the simulated phone, from asking for permission to
// scheduling and cancelling. The component becomes ready over two frames, and tests that schedule
// wait for that first. Scheduling hands the text and time to the phone and stores the number it
// returns in PlayerPrefs under the caller's id; cancelling looks that number up again. Phone
// records and preferences both outlive Relaunch, so the two must go on agreeing across launches.
class NotificationsTest : public ServicesTest {
  protected:
    sdk::Notifications& Phone() { return sdk::Platform::Get().notifications(); }

    // Call Install first. EXPECT is used because GoogleTest's ASSERT macros return without a value
    // and so do not compile in a function that returns something; the test goes on even if ready
    // is never reached. Take a new reference after a Relaunch, as the launch test does.
    GameNotification& StartNotifications() {
        auto& n = world().CreateObject("notification").AddComponent<GameNotification>();
        EXPECT_TRUE(RunUntil([] { return GameNotification::ready; }, 1.f));
        return n;
    }
    const DateTime at_ = DateTime::FromCivil(2026, 12, 24, 9, 30, 0);
};

TEST_F(NotificationsTest, ReadyOneFrameAfterTheFirstFrameWhetherOrNotPermitted) {
    for (bool alreadyGranted : {false, true}) {
        Relaunch();
        Install();
        if (alreadyGranted) {
            // Grants the permission ahead of the component, with two frames for the answer to
            // arrive.
            Phone().RequestPermission(GameNotification::kPermission);
            eng().RunFrames(2);
            ASSERT_TRUE(Phone().HasPermission(GameNotification::kPermission));
        }
        // Read after the early request above, so that one is not counted. The component must then
        // add one request in the first round and none in the second, where the permission is
        // already held.
        const int asked = Phone().permissionRequests();
        world().CreateObject("notification").AddComponent<GameNotification>();
        EXPECT_FALSE(GameNotification::ready);
        eng().Step();  // first frame: asks
        EXPECT_FALSE(GameNotification::ready);
        EXPECT_EQ(Phone().permissionRequests(), asked + (alreadyGranted ? 0 : 1));
        eng().Step();  // one frame later: channel registered
        EXPECT_TRUE(GameNotification::ready) << "granted before: " << alreadyGranted;
        const sdk::NotificationChannel* channel = Phone().FindChannel("channel_id");
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->name, "Default Channel");
        EXPECT_EQ(channel->description, "Generic notifications");
        EXPECT_EQ(channel->importance, 3);
        EXPECT_EQ(channel->lockScreenVisibility, 0);
        EXPECT_TRUE(channel->group.empty());
        EXPECT_TRUE(channel->vibrationPattern.empty());
        EXPECT_FALSE(channel->canBypassDnd || channel->canShowBadge || channel->enableLights ||
                     channel->enableVibration);
    }
}

TEST_F(NotificationsTest, RefusedPermissionStillReadyAndStillSchedules) {
    sdk::ServiceSettings s = QuickSettings();
    s.notifications.grantPermission = false;
    Install(s);
    GameNotification& n = StartNotifications();
    // Leaves time for the refusal to arrive, so the permission is known to be missing when the
    // notification is scheduled. The phone still records it.
    eng().RunFrames(3);
    EXPECT_FALSE(Phone().HasPermission(GameNotification::kPermission));
    n.AddScheduledNotification("daily_reward_ready", "Come back", at_);
    EXPECT_EQ(Phone().scheduled().size(), 1u);
}

TEST_F(NotificationsTest, ScheduleStoresTheNumberUnderTheId) {
    Install();
    GameNotification& n = StartNotifications();
    // The fallback of -1 tells "nothing stored" from a real number, and the same fallback is used
    // after scheduling to show that a number was written.
    EXPECT_EQ(PlayerPrefs::GetInt("daily_reward_ready", -1), -1);
    n.AddScheduledNotification("daily_reward_ready", "Your Daily Reward is ready!", at_);
    const int id = PlayerPrefs::GetInt("daily_reward_ready", -1);
    ASSERT_NE(id, -1);
    const sdk::ScheduledNotification* sent = Phone().Find(id);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->channelId, "channel_id");
    EXPECT_EQ(sent->content.text, "Your Daily Reward is ready!");
    EXPECT_TRUE(sent->content.title.empty());
    EXPECT_TRUE(sent->content.smallIcon.empty()) << "the platform's default icon";
    EXPECT_EQ(sent->content.fireTime, at_);
    EXPECT_TRUE(Logged("Your Daily Reward is ready!"));
    EXPECT_TRUE(Logged(at_.ToString()));
}

TEST_F(NotificationsTest, CancelThenScheduleReplacesAndSchedulingAloneKeepsBoth) {
    Install();
    GameNotification& n = StartNotifications();
    n.AddScheduledNotification("has_player_ranked_up", "first", at_);
    const int first = PlayerPrefs::GetInt("has_player_ranked_up");

    // Cancelling needs the number still stored under the id, so it must come before the new
    // schedule, which overwrites that number.
    n.CancelScheduledNotification("has_player_ranked_up");
    n.AddScheduledNotification("has_player_ranked_up", "second", at_.AddHours(5));
    ASSERT_EQ(Phone().scheduled().size(), 1u) << "cancel first, then schedule: one pending";
    EXPECT_EQ(Phone().scheduled()[0].content.text, "second");
    EXPECT_EQ(Phone().Find(first), nullptr);

    const int second = PlayerPrefs::GetInt("has_player_ranked_up");
    // Now the stored number moves from second to third while both notifications are pending. The
    // cancel below therefore removes third, and second can no longer be reached through the id.
    // The stored number is left as it was, so a number in PlayerPrefs does not prove that
    // something is pending.
    n.AddScheduledNotification("has_player_ranked_up", "third", at_.AddHours(6));
    EXPECT_EQ(Phone().scheduled().size(), 2u) << "without cancelling both stay pending";
    const int third = PlayerPrefs::GetInt("has_player_ranked_up");
    EXPECT_NE(third, second);
    n.CancelScheduledNotification("has_player_ranked_up");
    ASSERT_EQ(Phone().scheduled().size(), 1u) << "only the newer number is known";
    EXPECT_EQ(Phone().scheduled()[0].id, second);
    EXPECT_EQ(PlayerPrefs::GetInt("has_player_ranked_up"), third) << "the number stays stored";
}

TEST_F(NotificationsTest, CancellingUnknownIdsDoesNothing) {
    Install();
    GameNotification& n = StartNotifications();
    n.AddScheduledNotification("daily_reward_ready", "keep me", at_);
    // Two kinds of unknown id: this one has no stored number, while stale_id has one, 999, that
    // matches nothing on the phone. Neither may touch the pending notification.
    n.CancelScheduledNotification("never_scheduled");
    PlayerPrefs::SetInt("stale_id", 999);
    n.CancelScheduledNotification("stale_id");
    EXPECT_EQ(Phone().scheduled().size(), 1u);
    n.CancelAllNotification();
    EXPECT_TRUE(Phone().scheduled().empty());
}

TEST_F(NotificationsTest, ThePhoneRemembersNotificationsAcrossLaunches) {
    Install();
    StartNotifications().AddScheduledNotification("has_player_ranked_up", "old", at_);
    Relaunch();
    Install();
    GameNotification& n = StartNotifications();
    EXPECT_EQ(Phone().scheduled().size(), 1u);
    // The old notification's number is still stored under the other id. If numbering began afresh
    // on each launch, both ids could hold the same number and cancelling the old one would remove
    // the new.
    n.AddScheduledNotification("daily_reward_ready", "new", at_);
    EXPECT_NE(PlayerPrefs::GetInt("daily_reward_ready"),
              PlayerPrefs::GetInt("has_player_ranked_up"))
        << "numbers are not reused, so a stored number names one notification";
    n.CancelScheduledNotification("has_player_ranked_up");
    ASSERT_EQ(Phone().scheduled().size(), 1u);
    EXPECT_EQ(Phone().scheduled()[0].content.text, "new");
}

TEST_F(NotificationsTest, DamagedPhoneStateIsSetAsideWithAWarning) {
    {
        // The inner block closes the stream, so the broken text is on disk before Install reads
        // it.
        std::ofstream out(dataDir_ / "notifications.json");
        out << "{ \"scheduled\": [ broken";
    }
    Install();
    EXPECT_TRUE(Phone().scheduled().empty());
    EXPECT_TRUE(LoggedAt(engine::log::Level::Warning, "notifications.json is damaged"));
    StartNotifications().AddScheduledNotification("daily_reward_ready", "fresh", at_);
    EXPECT_EQ(Phone().scheduled().size(), 1u);
}

TEST_F(NotificationsTest, SecondComponentDestroysItselfAndReadySurvivesSceneLoads) {
    Install();
    // Only scene 0 creates the component. Scene 1 then shows that the first one outlives a scene
    // that does not contain it, and the return to scene 0 creates a rival that has to give way.
    eng().scenes().Register(0, "Boot", [](engine::World& w) {
        w.CreateObject("notification").AddComponent<GameNotification>();
    });
    eng().scenes().Register(1, "GameInit", [](engine::World& w) { w.CreateObject("gm"); });
    eng().scenes().LoadScene(0);
    eng().RunFrames(1);
    ASSERT_TRUE(RunUntil([] { return GameNotification::ready; }, 1.f));
    GameNotification* first = GameNotification::instance();
    eng().scenes().LoadScene(1);
    eng().RunFrames(2);
    EXPECT_TRUE(GameNotification::ready);
    EXPECT_EQ(GameNotification::instance(), first);

    eng().scenes().LoadScene(0);  // boot again: its new component yields
    // The frames let the new component find the existing instance and be removed before the
    // objects are counted. Its removal must not clear the shared instance or the ready flag.
    eng().RunFrames(3);
    EXPECT_EQ(GameNotification::instance(), first);
    EXPECT_EQ(world().FindObjectsOfType<GameNotification>().size(), 1u);
    EXPECT_TRUE(GameNotification::ready);
}

}  // namespace
