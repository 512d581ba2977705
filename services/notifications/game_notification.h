// GameNotification: the game's local notifications. Lives in the boot scene and is kept
// across scene loads. On its first frame it asks for the notification permission (without
// waiting for the answer) and, one frame later, registers the one channel and sets
// `ready`. Notifications are scheduled and cancelled by a string id; the platform's number
// for each id is kept in the preference store under that id (-1 when none was stored).
// A second component destroys its own object on its first frame.
#pragma once
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/per_run.h"

namespace gameplay::utils {

class GameNotification final : public engine::Component {
  public:
    static constexpr const char* kChannelId = "channel_id";
    static constexpr const char* kChannelName = "Default Channel";
    static constexpr const char* kChannelDescription = "Generic notifications";
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

    // The single component (null before its first frame, or when none lives).
    static GameNotification* instance() { return instance_.Get(); }
    // True once the permission was asked for and the channel registered; stays true for
    // the rest of the run.
    struct RunData {
        bool ready = false;
    };
    static constexpr engine::RunField<RunData, &RunData::ready> ready{};

    // Schedules `msg` for `fireTime` (local time) on the channel and stores its number under
    // `noti_id`. An id already pending stays pending; only the newer number is kept.
    void AddScheduledNotification(std::string_view noti_id, std::string_view msg,
                                  const engine::DateTime& fireTime);
    // Cancels the notification whose number is stored under `noti_id`, if any. The stored
    // number is left in place.
    void CancelScheduledNotification(std::string_view noti_id);
    void CancelAllNotification();

    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine PermissionRoutine();

    static inline engine::Handle<GameNotification> instance_;
    bool duplicate_ = false;
};

}  // namespace gameplay::utils
