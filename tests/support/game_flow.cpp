/*
 * Turns a click on a UI object into scripted pointer events and runs the frames that play them,
 * with ClickNamed passing its lookup result, null included, to ClickObject.
 */
#include "tests/support/game_flow.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace testsupport {

sdk::ServiceSettings QuickAdSettings() {
    sdk::ServiceSettings settings;
    settings.ads.initDelaySeconds = 0.f;
    settings.ads.loadDelaySeconds = 0.f;
    settings.ads.autoCloseSeconds = 0.f;
    return settings;
}

bool ClickNamed(engine::Engine& eng, const std::string& name) {
    return ClickObject(eng, eng.world().Find(name));
}

bool ClickObject(engine::Engine& eng, engine::GameObject* target) {
    if (!target) return false;
    eng.Step();
    const glm::vec2 at = target->GetComponent<engine::RectTransform>()->screenRect().center();
    const int64_t f = engine::Time::frameCount();
    // If the settling step ends at frame 10, the press falls in 11 and the release in 12; running
    // three frames leaves one for the reaction.
    engine::Input::Current()->Script({{f + 1, engine::ScriptedPointer::Action::Down, at},
                                      {f + 2, engine::ScriptedPointer::Action::Up, at}});
    eng.RunFrames(3);
    return true;
}

}  // namespace testsupport
