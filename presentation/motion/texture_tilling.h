// Scrolls the main texture of its object's material (conveyor belts, flowing lava,
// drifting clouds): the offset grows by `tilling` per second of scaled time.
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace gameplay {

class TextureTilling : public engine::Component {
  public:
    glm::vec2 tilling{0.f};  // texture offset units per second
    // The renderer's own copy (so objects sharing the material keep still), looked up each
    // frame because a new material may be assigned at any time.
    engine::Material* mat = nullptr;

    void Update() override;
};

}  // namespace gameplay
