// Helpers for tests that drive the game's own flow of scenes: a simulated advert service
// that answers at once, and presses on named buttons through the real input and UI.
#pragma once
#include <string>

#include "engine/core/engine.h"
#include "services/platform/service_settings.h"

namespace testsupport {

// Service settings whose adverts start and load at once and close themselves after their
// countdown (the countdowns keep their defaults).
sdk::ServiceSettings QuickAdSettings();

// Presses and releases the pointer on the middle of the object called `name` (after a frame
// that lets the layout settle); false when there is no such object.
bool ClickNamed(engine::Engine& eng, const std::string& name);
// The same on a given object; false when it is null.
bool ClickObject(engine::Engine& eng, engine::GameObject* target);

}  // namespace testsupport
