// Stage_EnvWind: gusts that push every fighter sideways. Once the fight has started, one
// gust after another:
//
//   calm    plane hidden, a random [minWindDelay, maxWindDelay] s
//   gust    windDir = (+-strength, 0, 0), strength in [minWindStr, maxWindStr], for a random
//           [minWindTime, maxWindTime] s: each frame the plane's texture scrolls and fades in
//           (out in the last second), and every fighter in the battle that is active and not
//           in god mode gets windDir as a force on its body (once per frame)
//
// The wind only ever blows along x.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "stage/stage_battle.h"

namespace engine {
class MeshRenderer;
namespace random {
class Stream;
}
}  // namespace engine

namespace gameplay {

class Stage_EnvWind final : public engine::Component {
  public:
    explicit Stage_EnvWind(engine::random::Stream& random) : random_(&random) {}

    engine::Handle<engine::MeshRenderer> _windPlane;
    float minWindStr = 6.f;  // newtons
    float maxWindStr = 12.f;
    float minWindTime = 3.f;  // seconds
    float maxWindTime = 6.f;
    float minWindDelay = 4.f;  // seconds
    float maxWindDelay = 8.f;
    glm::vec3 windDir{0.f};
    float _windDuration = 0.f;

    bool isBlowing() const { return _windDuration > 0.f; }
    int gusts() const { return gusts_; }

    void OnEnable() override;

  private:
    engine::Routine Run();
    engine::Routine Gust();
    void ShowPlane(bool show);
    void Push();
    engine::random::Stream* random_;
    glm::vec2 scrollSpeed_{0.f};
    int gusts_ = 0;
    StageBattleRef battle_;
};

}  // namespace gameplay
