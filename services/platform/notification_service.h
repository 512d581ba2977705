// The phone's local notifications as the game sees them: permissions, channels, and
// notifications scheduled on a channel under a number. The simulator is
// sdk::Notifications (notification_center.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"

namespace sdk {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default importance
    std::string group;   // empty: none
    std::vector<int64_t> vibrationPattern;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;  // the platform's private visibility
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;  // empty: the platform's default small icon
    engine::DateTime fireTime;
};

struct ScheduledNotification {
    int id = -1;
    std::string channelId;
    Notification content;
};

class NotificationService {
  public:
    // The live run's service (made on first use; needs a live engine).
    static NotificationService& Get();

    virtual bool HasPermission(std::string_view permission) const = 0;
    // Shows the system dialog; the caller is not told the answer.
    virtual void RequestPermission(std::string_view permission) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;  // replaces same id
    // Schedules `notification` on `channelId`; returns its number, or -1 (with a warning)
    // when the channel is not registered.
    virtual int SendNotification(const Notification& notification, std::string_view channelId) = 0;
    virtual void CancelScheduledNotification(int id) = 0;  // unknown numbers are ignored
    virtual void CancelAllScheduledNotifications() = 0;

  protected:
    ~NotificationService() = default;
};

}  // namespace sdk
