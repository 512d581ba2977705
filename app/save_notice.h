// A one-line strip at the top of the screen, over every scene, telling the player that
// this run's progress will not be saved (the data folder cannot be written).
#pragma once
#include <string>

namespace engine {
class World;
}

namespace app {

inline constexpr const char* kSaveNoticeText =
    "Progress will not be saved: the data folder is read-only";
// When the folder can be written but the preference store cannot (see the log).
inline constexpr const char* kPrefsNoticeText =
    "Progress will not be saved: the saved preferences cannot be updated";

// Adds the strip to the world; it is kept across scene loads and lets touches through.
void ShowSaveNotice(engine::World& world, const std::string& text = kSaveNoticeText);

}  // namespace app
