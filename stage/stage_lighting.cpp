/*
 * Picks one lighting entry for the stage, applies it and remembers its index.
 */
#include "stage/stage_lighting.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"

namespace gameplay {

int StageLighting::Apply(engine::random::Stream& random) {
    if (_enviromentalSettings.empty()) {
        engine::log::Warning("[stage] no lighting settings: the default light and sky stay");
        return -1;
    }
    chosen_ = random.Range(0, static_cast<int>(_enviromentalSettings.size()));
    // Goes through all entries, so a light left on by an earlier call is switched off.
    for (size_t i = 0; i < _enviromentalSettings.size(); ++i)
        if (engine::GameObject* light = _enviromentalSettings[i].DirectionalLight.Get())
            light->SetActive(static_cast<int>(i) == chosen_);
    // Without a current renderer the sky is skipped, but the light and chosen_ still change.
    if (engine::Renderer* r = engine::Renderer::Current())
        r->sky() = _enviromentalSettings[chosen_].Skybox;
    return chosen_;
}

}  // namespace gameplay
