// DirectionalLight: light from infinitely far along the transform's forward (+z), plus an
// ambient term that lights every side. Lit materials add up every enabled light (up to
// kMaxLights); a scene without any light draws lit materials at their plain colour.
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine {

class DirectionalLight final : public Component {
  public:
    static constexpr int kMaxLights = 4;

    glm::vec4 color{1.f};
    float intensity = 1.f;
    glm::vec4 ambient{0.35f, 0.35f, 0.4f, 1.f};

    glm::vec3 direction() const;  // world, unit length: where the light travels

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
