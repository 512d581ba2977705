// Binds the progression managers' service seams (rewarded adverts, daily-reward
// notifications) to the live services. The game controller links at creation and unlinks
// when it goes.
#pragma once

namespace engine {
class Object;
}

namespace gameplay {

void LinkServices(const engine::Object* owner);
void UnlinkServices(const engine::Object* owner);

}  // namespace gameplay
