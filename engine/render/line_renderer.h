// LineRenderer: a flat strip through a list of points, turned to face the camera.
// Width and colour run from the start values at the first point to the end values at the
// last. With fewer than two points nothing is drawn.
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class LineRenderer final : public Component {
  public:
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f};
    bool useWorldSpace = true;  // false: points are local to the transform
    MaterialPtr material;       // texture, blending and depth test; null: plain, alpha-blended

    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(const glm::vec4& colour) { startColor = endColor = colour; }

    // Points -------------------------------------------------------------------
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);  // new points start at the origin; negative: 0
    void SetPosition(int index, const glm::vec3& position);  // out of range: warns, ignored
    glm::vec3 GetPosition(int index) const;                  // out of range: origin
    void SetPositions(const std::vector<glm::vec3>& positions);
    const std::vector<glm::vec3>& positions() const { return positions_; }
    glm::vec3 WorldPosition(int index) const;  // the point in world space

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
