// Simulated local notifications of the phone: permissions, channels, and notifications
// scheduled on a channel under a number. Like the phone, it remembers all of this across
// launches (in "notifications.json" in the app data folder), so a number stored by the
// game in one run still names the same notification in the next.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/json.h"
#include "engine/core/routine.h"
#include "services/platform/notification_service.h"

namespace sdk {

class Platform;

// What the phone remembers, as kept in its file.
struct NotificationRecords {
    std::vector<std::string> granted;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    int nextId = 1;  // 1..INT_MAX; never a number in use
};

// None (with a warning) when `doc` is not an object. Otherwise a record with a bad number
// or date is dropped and a field of the wrong type takes its default, each with a warning;
// numbers run from 1 to INT_MAX.
std::optional<NotificationRecords> ParseNotificationRecords(const engine::Json& doc);

// The simulator behind NotificationService; the inspection part is for tests.
class Notifications final : public NotificationService {
  public:
    static constexpr std::string_view kStateFile = "notifications.json";

    explicit Notifications(Platform& platform);  // reads what the phone remembers

    // Permissions ----------------------------------------------------------------
    bool HasPermission(std::string_view permission) const override;
    // The answer (notifications.grant_permission) comes a frame later.
    void RequestPermission(std::string_view permission) override;
    int permissionRequests() const { return permissionRequests_; }

    // Channels and notifications -------------------------------------------------
    void RegisterChannel(const NotificationChannel& channel) override;
    const NotificationChannel* FindChannel(std::string_view id) const;
    int SendNotification(const Notification& notification, std::string_view channelId) override;
    void CancelScheduledNotification(int id) override;
    void CancelAllScheduledNotifications() override;
    // Scheduled and not cancelled, oldest first. Transient: do not store.
    const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }
    const ScheduledNotification* Find(int id) const;

  private:
    engine::Routine Answer(std::string permission);
    int TakeNextId();
    void Load();
    void Save() const;

    Platform& platform_;
    std::vector<std::string> granted_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
    int permissionRequests_ = 0;
};

}  // namespace sdk
