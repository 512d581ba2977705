// CameraTargetGroup: targets that one virtual camera frames as a whole. Each target has a
// weight (how strongly it pulls the framing; 0 or less leaves it out) and a radius (metres
// of room kept around it). Targets whose object is gone are skipped. The group object's
// own transform plays no part.
//
// Framing shape: each target is pulled toward the weighted centre and its radius shrunk by
// weight / (largest weight), so a target fading to weight 0 slides smoothly out of the
// frame instead of popping.
#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"

namespace engine {

class CameraTargetGroup final : public Component {
  public:
    struct Target {
        Handle<Transform> target;
        float weight = 1.f;
        float radius = 1.f;  // metres
    };

    // In the order added; callers may edit weights and radii in place.
    std::vector<Target> targets;

    void AddMember(Transform& t, float weight, float radius);
    void RemoveMember(const Transform& t);
    int FindMember(const Transform& t) const;  // index, or -1

    // True when no live target has a weight above 0.
    bool IsEmpty() const;
    // Weight-averaged position of the live targets with weight > 0.
    std::optional<glm::vec3> WeightedCenter() const;
    // World box around the framed targets (see the framing shape above).
    std::optional<Bounds> WeightedBounds() const;
};

}  // namespace engine
