// Binds the progression managers' service seams (rewarded adverts, daily-reward
// notifications) to the live services. The game controller links at creation and unlinks
// when it goes.
#pragma once

namespace gameplay {

void LinkServices(const void* owner);
void UnlinkServices(const void* owner);

}  // namespace gameplay
