/*
 * Keeps the phone's permissions, channels and scheduled notifications in memory and mirrors them
 * to one JSON file. Construction loads that file once. After that, each change edits the vectors
 * first and then has Save rewrite the whole document. Reading is tolerant in layers: a bad field
 * falls back, a bad notification is dropped, and a document that cannot be used at all is moved
 * aside. Permission answers take a detour through a routine on the platform's host, so they reach
 * memory and file a frame after the request.
 */
#include "services/platform/notification_center.h"

#include <algorithm>
#include <climits>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/storage/files.h"
#include "services/platform/platform.h"

namespace sdk {
namespace {

// The keys must match those in ChannelFromJson. A key renamed on one side only would load as its
// default without a warning, because absent keys are quiet.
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

constexpr std::string_view kLog = "[notifications] ";

void Warn(const std::string& what) {
    engine::log::Warning(std::string(kLog) + std::string(Notifications::kStateFile) + ": " + what);
}

// Typed reads of one key; absent keys give the fallback quietly, wrong types with a warning.
class Fields {
  public:
    // Keeps a reference to `j`, so the document must outlive this object. `where` is put in front
    // of the key in warnings, as in: channel "importance" is not ...
    Fields(const engine::Json& j, std::string where) : j_(j), where_(std::move(where)) {}

    const engine::Json* Find(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    std::optional<int64_t> Integer(const char* key, int64_t lo, int64_t hi) const {
        const engine::Json* v = Find(key);
        if (!v) return std::nullopt;
        // An unsigned value above INT64_MAX would turn negative in the conversion and could then
        // pass the range check: 18446744073709551615 would read as -1, which Int accepts. Numbers
        // with a fraction part, even 3.0, are not integers here and are refused too.
        if (v->is_number_integer() &&
            !(v->is_number_unsigned() && v->get<uint64_t>() > INT64_MAX)) {
            const auto i = v->get<int64_t>();
            if (i >= lo && i <= hi) return i;
        }
        Bad(key, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return std::nullopt;
    }
    // The int limits given to Integer make the narrowing cast lossless; 3000000000 is reported and
    // gives the fallback.
    int Int(const char* key, int fallback) const {
        return static_cast<int>(Integer(key, INT_MIN, INT_MAX).value_or(fallback));
    }
    bool Bool(const char* key, bool fallback) const {
        const engine::Json* v = Find(key);
        if (!v) return fallback;
        if (v->is_boolean()) return v->get<bool>();
        Bad(key, "true or false");
        return fallback;
    }
    std::string String(const char* key) const {
        const engine::Json* v = Find(key);
        if (!v) return {};
        if (v->is_string()) return v->get<std::string>();
        Bad(key, "text");
        return {};
    }
    std::vector<int64_t> Integers(const char* key) const {
        std::vector<int64_t> out;
        const engine::Json* v = Find(key);
        if (!v) return out;
        if (v->is_array()) {
            for (const auto& e : *v) {
                if (!e.is_number_integer() ||
                    (e.is_number_unsigned() && e.get<uint64_t>() > INT64_MAX)) {
                    // One bad element discards the whole list: [0, 250, "x"] gives an empty
                    // pattern, not [0, 250].
                    Bad(key, "a list of whole numbers");
                    return {};
                }
                out.push_back(e.get<int64_t>());
            }
            return out;
        }
        Bad(key, "a list of whole numbers");
        return out;
    }

  private:
    void Bad(const char* key, const std::string& expected) const {
        Warn(where_ + "\"" + key + "\" is not " + expected + "; using the default");
    }
    const engine::Json& j_;
    std::string where_;
};

NotificationChannel ChannelFromJson(const engine::Json& j) {
    const Fields f(j, "channel ");
    NotificationChannel c;
    c.id = f.String("id");
    c.name = f.String("name");
    c.description = f.String("description");
    // The fallbacks here repeat the member defaults of NotificationChannel, so a channel with
    // missing keys equals one the game left unset.
    c.importance = f.Int("importance", 3);
    c.group = f.String("group");
    c.vibrationPattern = f.Integers("vibration_pattern");
    c.canBypassDnd = f.Bool("can_bypass_dnd", false);
    c.canShowBadge = f.Bool("can_show_badge", false);
    c.enableLights = f.Bool("enable_lights", false);
    c.enableVibration = f.Bool("enable_vibration", false);
    c.lockScreenVisibility = f.Int("lock_screen_visibility", 0);
    return c;
}

std::optional<ScheduledNotification> ScheduledFromJson(const engine::Json& j) {
    const Fields f(j, "notification ");
    // The number and the date are the two required fields; the texts may be missing and stay
    // empty. The lower bound of 1 keeps out -1, which SendNotification returns for failure.
    const auto id = f.Integer("id", 1, INT_MAX);
    const auto fire = engine::DateTime::Parse(f.String("fire_time"));
    if (!id || !fire) return std::nullopt;
    ScheduledNotification n;
    n.id = static_cast<int>(*id);
    n.channelId = f.String("channel");
    n.content.title = f.String("title");
    n.content.text = f.String("text");
    n.content.smallIcon = f.String("small_icon");
    n.content.fireTime = *fire;
    return n;
}

// The entries of the list under `key` (empty, with a warning, when it is not a list).
const engine::Json& List(const engine::Json& doc, const char* key) {
    // Static, because the function returns a reference and callers loop over it after the call has
    // ended.
    static const engine::Json kEmpty = engine::Json::array();
    auto it = doc.find(key);
    if (it == doc.end()) return kEmpty;
    if (it->is_array()) return *it;
    Warn(std::string("\"") + key + "\" is not a list; ignored");
    return kEmpty;
}

// The counterpart of ScheduledFromJson. The date is written as text that DateTime::Parse must be
// able to read back, otherwise the notification is dropped at the next load.
engine::Json ScheduledToJson(const ScheduledNotification& n) {
    return {{"id", n.id},
            {"channel", n.channelId},
            {"title", n.content.title},
            {"text", n.content.text},
            {"small_icon", n.content.smallIcon},
            {"fire_time", n.content.fireTime.ToString()}};
}

}  // namespace

std::optional<NotificationRecords> ParseNotificationRecords(const engine::Json& doc) {
    if (!doc.is_object()) {
        Warn("the document is not a JSON object");
        return std::nullopt;
    }
    NotificationRecords r;
    const Fields top(doc, "");
    // A missing or unusable next_id starts at 1 here and is raised below once the numbers in use
    // are known.
    r.nextId = static_cast<int>(top.Integer("next_id", 1, INT_MAX).value_or(1));
    for (const auto& g : List(doc, "granted")) {
        if (g.is_string())
            r.granted.push_back(g.get<std::string>());
        else
            Warn("a granted permission is not text; ignored");
    }
    for (const auto& c : List(doc, "channels")) {
        if (c.is_object())
            r.channels.push_back(ChannelFromJson(c));
        else
            Warn("a channel is not an object; ignored");
    }
    // The highest number among the notifications that are kept. With next_id 4 and notifications 2
    // and 9 the next number becomes 10; with next_id 12 it stays 12, so numbers already handed out
    // and cancelled are not reused early.
    int64_t highest = 0;
    for (const auto& n : List(doc, "scheduled")) {
        auto s = n.is_object() ? ScheduledFromJson(n) : std::nullopt;
        if (!s) {
            Warn("a scheduled notification without a valid number and date; dropped");
            continue;
        }
        // Find and the cancel call treat a number as naming one notification, so the first record
        // in the file wins.
        const bool taken =
            std::any_of(r.scheduled.begin(), r.scheduled.end(),
                        [&](const ScheduledNotification& o) { return o.id == s->id; });
        if (taken) {
            Warn("notification number " + std::to_string(s->id) +
                 " appears twice; dropped the second");
            continue;
        }
        highest = std::max<int64_t>(highest, s->id);
        r.scheduled.push_back(std::move(*s));
    }
    // Numbers after the highest in use; past INT_MAX they start again from 1.
    if (highest >= r.nextId) r.nextId = highest == INT_MAX ? 1 : static_cast<int>(highest + 1);
    return r;
}

// The platform is still being constructed when this runs, so only the reference is stored and Load
// works without it.
Notifications::Notifications(Platform& platform) : platform_(platform) {
    Load();
}

void Notifications::Load() {
    const auto path = engine::files::DataPath(kStateFile);
    std::error_code ec;
    // With an error code, exists() reports a failed check as false instead of throwing. A first
    // launch simply keeps the members' defaults.
    if (!std::filesystem::exists(path, ec)) return;
    auto text = engine::files::ReadText(path);
    // Unreadable text, invalid JSON and a document that is not an object all end as an empty
    // `records`, so one branch handles the three.
    auto doc = text ? engine::ParseJson(*text, kStateFile) : std::nullopt;
    auto records = doc ? ParseNotificationRecords(*doc) : std::nullopt;
    if (!records) {
        // The phone's own records; a damaged copy is kept aside and the phone starts afresh.
        const auto aside = engine::files::MoveAside(path);
        engine::log::Warning(std::string(kLog) + std::string(kStateFile) + " is damaged; " +
                             engine::files::AsideNote(aside.filename()) +
                             ", starting with no notifications");
        return;
    }
    // The members are assigned only after the whole document has been parsed, so a failed load
    // leaves them at their defaults.
    granted_ = std::move(records->granted);
    channels_ = std::move(records->channels);
    scheduled_ = std::move(records->scheduled);
    nextId_ = records->nextId;
}

// next_id is stored beside the lists because they cannot replace it: after sending 1, 2 and 3 and
// cancelling 3, the list alone would suggest 3 again, while the stored value is 4. The count of
// permission requests is not stored.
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
    // The `replace` handler substitutes invalid UTF-8 in titles or names, where the default
    // handler would throw. A failed write only warns; memory keeps the change and the next Save
    // tries again with everything.
    if (!engine::files::WriteTextAtomic(
            path, doc.dump(2, ' ', false, engine::Json::error_handler_t::replace)))
        engine::log::Warning("[notifications] cannot write " + path.string());
}

bool Notifications::HasPermission(std::string_view permission) const {
    return std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
}

void Notifications::RequestPermission(std::string_view permission) {
    // Counts each request, including those for a permission already held or one the settings will
    // refuse.
    ++permissionRequests_;
    // The view is copied into a string because the routine outlives this call and the caller's
    // text may be gone by the next frame.
    platform_.Run(Answer(std::string(permission)));
}

engine::Routine Notifications::Answer(std::string permission) {
    co_await engine::NextFrame();
    // Checked after the wait, so the settings of that moment decide, and two requests for one
    // permission in the same frame add it once. A refusal records nothing.
    if (!platform_.settings().notifications.grantPermission || HasPermission(permission)) co_return;
    granted_.push_back(permission);
    Save();
}

void Notifications::RegisterChannel(const NotificationChannel& channel) {
    // The replacement goes to the end of the list, and pointers from FindChannel are no longer
    // valid. Scheduled notifications refer to channels by id and are unaffected.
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
    // The number is taken before Save so that the new notification and the advanced counter reach
    // the file in the same write.
    const int id = TakeNextId();
    scheduled_.push_back(ScheduledNotification{id, std::string(channelId), notification});
    Save();
    return id;
}

// With nextId_ at 2147483647 and that number free, it is returned and the counter becomes 1. If 1
// and 2 are still scheduled, the next call returns 3 and leaves 4. Only numbers in scheduled_
// count as used.
int Notifications::TakeNextId() {
    // Wraps past INT_MAX to 1 and skips numbers still in use; fewer than INT_MAX can be.
    int id = nextId_;
    while (Find(id)) id = id == INT_MAX ? 1 : id + 1;
    nextId_ = id == INT_MAX ? 1 : id + 1;
    return id;
}

void Notifications::CancelScheduledNotification(int id) {
    // The file is rewritten only when something was removed.
    if (std::erase_if(scheduled_, [id](const ScheduledNotification& n) { return n.id == id; }))
        Save();
}

void Notifications::CancelAllScheduledNotifications() {
    // nextId_ is left alone, so a number the game stored earlier does not at once name a new
    // notification.
    scheduled_.clear();
    Save();
}

// The pointer leads into scheduled_ and holds only until the next send or cancel.
const ScheduledNotification* Notifications::Find(int id) const {
    for (const auto& n : scheduled_)
        if (n.id == id) return &n;
    return nullptr;
}

}  // namespace sdk
