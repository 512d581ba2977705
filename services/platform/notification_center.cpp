#include "services/platform/notification_center.h"

#include <algorithm>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "services/platform/platform.h"

namespace sdk {
namespace {

engine::Json ChannelToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", c.importance},
            {"group", c.group},
            {"vibration_pattern", c.vibrationPattern},
            {"can_bypass_dnd", c.canBypassDnd},
            {"can_show_badge", c.canShowBadge},
            {"enable_lights", c.enableLights},
            {"enable_vibration", c.enableVibration},
            {"lock_screen_visibility", c.lockScreenVisibility}};
}

NotificationChannel ChannelFromJson(const engine::Json& j) {
    NotificationChannel c;
    c.id = j.value("id", "");
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.importance = j.value("importance", 3);
    c.group = j.value("group", "");
    c.vibrationPattern = j.value("vibration_pattern", std::vector<int64_t>{});
    c.canBypassDnd = j.value("can_bypass_dnd", false);
    c.canShowBadge = j.value("can_show_badge", false);
    c.enableLights = j.value("enable_lights", false);
    c.enableVibration = j.value("enable_vibration", false);
    c.lockScreenVisibility = j.value("lock_screen_visibility", 0);
    return c;
}

engine::Json ScheduledToJson(const ScheduledNotification& n) {
    return {{"id", n.id},
            {"channel", n.channelId},
            {"title", n.content.title},
            {"text", n.content.text},
            {"small_icon", n.content.smallIcon},
            {"fire_time", n.content.fireTime.ToString()}};
}

std::optional<ScheduledNotification> ScheduledFromJson(const engine::Json& j) {
    auto fire = engine::DateTime::Parse(j.value("fire_time", ""));
    if (!fire || !j.contains("id") || !j["id"].is_number_integer()) return std::nullopt;
    ScheduledNotification n;
    n.id = j["id"].get<int>();
    n.channelId = j.value("channel", "");
    n.content.title = j.value("title", "");
    n.content.text = j.value("text", "");
    n.content.smallIcon = j.value("small_icon", "");
    n.content.fireTime = *fire;
    return n;
}

}  // namespace

Notifications::Notifications(Platform& platform) : platform_(platform) {
    Load();
}

void Notifications::Load() {
    const auto path = engine::files::DataPath(kStateFile);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    auto text = engine::files::ReadText(path);
    auto doc = text ? engine::ParseJson(*text, kStateFile) : std::nullopt;
    // The phone's own records; a damaged copy is kept aside and the phone starts afresh.
    auto fail = [&path] {
        const auto aside = engine::files::MoveAside(path);
        engine::log::Warning("[notifications] " + std::string(kStateFile) + " is damaged; " +
                             engine::files::AsideNote(aside.filename()) +
                             ", starting with no notifications");
    };
    if (!doc || !doc->is_object()) return fail();
    try {
        nextId_ = std::max(1, doc->value("next_id", 1));
        granted_ = doc->value("granted", std::vector<std::string>{});
        for (const auto& c : doc->value("channels", engine::Json::array()))
            channels_.push_back(ChannelFromJson(c));
        for (const auto& n : doc->value("scheduled", engine::Json::array())) {
            if (auto s = ScheduledFromJson(n)) {
                scheduled_.push_back(*s);
                nextId_ = std::max(nextId_, s->id + 1);
            }
        }
    } catch (const engine::Json::exception&) {
        granted_.clear();
        channels_.clear();
        scheduled_.clear();
        nextId_ = 1;
        fail();
    }
}

void Notifications::Save() const {
    engine::Json channels = engine::Json::array();
    for (const auto& c : channels_) channels.push_back(ChannelToJson(c));
    engine::Json scheduled = engine::Json::array();
    for (const auto& n : scheduled_) scheduled.push_back(ScheduledToJson(n));
    const engine::Json doc = {{"next_id", nextId_},
                              {"granted", granted_},
                              {"channels", std::move(channels)},
                              {"scheduled", std::move(scheduled)}};
    const auto path = engine::files::DataPath(kStateFile);
    if (!engine::files::WriteTextAtomic(
            path, doc.dump(2, ' ', false, engine::Json::error_handler_t::replace)))
        engine::log::Warning("[notifications] cannot write " + path.string());
}

bool Notifications::HasPermission(std::string_view permission) const {
    return std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
}

void Notifications::RequestPermission(std::string_view permission) {
    ++permissionRequests_;
    platform_.Run(Answer(std::string(permission)));
}

engine::Routine Notifications::Answer(std::string permission) {
    co_await engine::NextFrame();
    if (!platform_.settings().notifications.grantPermission || HasPermission(permission)) co_return;
    granted_.push_back(permission);
    Save();
}

void Notifications::RegisterChannel(const NotificationChannel& channel) {
    std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels_.push_back(channel);
    Save();
}

const NotificationChannel* Notifications::FindChannel(std::string_view id) const {
    for (const auto& c : channels_)
        if (c.id == id) return &c;
    return nullptr;
}

int Notifications::SendNotification(const Notification& notification, std::string_view channelId) {
    if (!FindChannel(channelId)) {
        engine::log::Warning("[notifications] channel '" + std::string(channelId) +
                             "' is not registered; notification dropped");
        return -1;
    }
    const int id = nextId_++;
    scheduled_.push_back(ScheduledNotification{id, std::string(channelId), notification});
    Save();
    return id;
}

void Notifications::CancelScheduledNotification(int id) {
    if (std::erase_if(scheduled_, [id](const ScheduledNotification& n) { return n.id == id; }))
        Save();
}

void Notifications::CancelAllScheduledNotifications() {
    scheduled_.clear();
    Save();
}

const ScheduledNotification* Notifications::Find(int id) const {
    for (const auto& n : scheduled_)
        if (n.id == id) return &n;
    return nullptr;
}

}  // namespace sdk
