// StageLighting: the stage's light and sky, one pair picked at random per battle.
#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sky.h"

namespace engine {
class DirectionalLight;
namespace random {
class Stream;
}
}  // namespace engine

namespace gameplay {

class StageLighting final : public engine::Component {
  public:
    struct EnvironmentSetting {
        engine::Handle<engine::GameObject> DirectionalLight;  // kept inactive until chosen
        engine::Sky Skybox;
    };
    std::vector<EnvironmentSetting> _enviromentalSettings;

    // Picks one entry uniformly: activates its light and makes its sky the renderer's.
    // Returns the index, or -1 when there are no entries.
    int Apply(engine::random::Stream& random);
    int chosen() const { return chosen_; }

  private:
    int chosen_ = -1;
};

}  // namespace gameplay
