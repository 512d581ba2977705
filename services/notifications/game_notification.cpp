/*
 * Schedules and cancels local notifications through the platform's service. Start settles which
 * component is the live one, then a routine asks for permission and registers the channel that
 * scheduled messages use. The preference store links each caller's id to the platform's number, so
 * a later run can still cancel.
 */
#include "services/notifications/game_notification.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "services/platform/notification_service.h"

namespace gameplay::utils {
namespace {

constexpr const char* kLog = "[notification] ";

sdk::NotificationService& Phone() {
    return sdk::NotificationService::Get();
}

}  // namespace

void GameNotification::Start() {
    // A live component already marked for destruction does not block this one, which then takes
    // over the handle.
    if (GameNotification* live = instance();
        live && live != this && !live->gameObject().destroyPending()) {
        // Tells OnDestroy that this component never became the live one.
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    instance_ = this;
    world().DontDestroyOnLoad(gameObject());
    ready = false;
    StartRoutine(PermissionRoutine());
}

void GameNotification::OnDestroy() {
    // A duplicate, or a component already replaced, must not reset the handle and flag that now
    // belong to another.
    if (duplicate_ || instance() != this) return;
    instance_.Reset();
    ready = false;
}

engine::Routine GameNotification::PermissionRoutine() {
    if (!Phone().HasPermission(kPermission)) Phone().RequestPermission(kPermission);
    // The routine goes on after one frame whatever the answer to the request, so `ready` does not
    // mean that permission was granted.
    co_await engine::NextFrame();
    sdk::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = kChannelName;
    channel.description = kChannelDescription;
    channel.importance = 3;
    channel.lockScreenVisibility = 0;
    Phone().RegisterChannel(channel);
    ready = true;
}

void GameNotification::AddScheduledNotification(std::string_view noti_id, std::string_view msg,
                                                const engine::DateTime& fireTime) {
    engine::log::Info(std::string(kLog) + "schedule '" + std::string(msg) + "' at " +
                      fireTime.ToString());
    sdk::Notification notification;
    notification.text = msg;
    notification.fireTime = fireTime;
    const int id = Phone().SendNotification(notification, kChannelId);
    // The id is the preference key itself, with no prefix, so it must differ from other keys in
    // the store.
    engine::PlayerPrefs::SetInt(noti_id, id);
    engine::log::Info(std::string(kLog) + std::string(noti_id) + " scheduled as " +
                      std::to_string(id));
}

void GameNotification::CancelScheduledNotification(std::string_view noti_id) {
    const int id = engine::PlayerPrefs::GetInt(noti_id, -1);
    engine::log::Info(std::string(kLog) + "cancel " + std::string(noti_id) + " (" +
                      std::to_string(id) + ")");
    // -1 is the default for an id with nothing stored, so there is nothing to cancel.
    if (id != -1) Phone().CancelScheduledNotification(id);
}

void GameNotification::CancelAllNotification() {
    // The numbers stored under each id stay in the preference store.
    Phone().CancelAllScheduledNotifications();
}

}  // namespace gameplay::utils
