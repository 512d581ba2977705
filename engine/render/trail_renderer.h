// TrailRenderer: a strip that follows its transform and fades out behind it.
//
// Each LateUpdate (scaled time) the trail drops points older than `time` seconds and,
// while `emitting`, records the transform's position once it has moved at least
// `minVertexDistance` from the newest point. Width and colour run from the start values
// at the newest point to the end values at a point `time` seconds old. Enabling the
// component (again) starts an empty trail.
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class TrailRenderer final : public Component {
  public:
    float time = 0.5f;        // seconds a point lives
    float startWidth = 0.2f;  // world units, at the newest point
    float endWidth = 0.f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};  // transparent: the tail fades
    float minVertexDistance = 0.05f;         // world units between recorded points
    bool emitting = true;                    // false: records nothing; old points still expire
    MaterialPtr material;                    // null: plain, alpha-blended

    struct Point {
        glm::vec3 position;
        double birth;  // scaled time
    };

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    glm::vec3 GetPosition(int index) const;  // 0 is the oldest; out of range: origin
    const std::vector<Point>& points() const { return points_; }
    // Age of point `index` at scaled time `now` as a fraction of `time` (0 new, 1 expired).
    float AgeFraction(int index, double now) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    std::vector<Point> points_;  // oldest first
};

}  // namespace engine
