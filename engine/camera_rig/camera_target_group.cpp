/*
 * Keeps a list of weighted targets and derives from it the centre and box that a virtual camera
 * frames. Both are computed afresh on each call, so weights and radii edited in place take effect
 * without notice. When no live target has a positive weight, both return nullopt.
 */
#include "engine/camera_rig/camera_target_group.h"

#include <algorithm>
#include <glm/common.hpp>

namespace engine {

void CameraTargetGroup::AddMember(Transform& t, float weight, float radius) {
    // Duplicates are not checked: adding a transform twice gives two entries, and RemoveMember
    // takes out only the first.
    targets.push_back({Handle<Transform>(&t), weight, radius});
}

void CameraTargetGroup::RemoveMember(const Transform& t) {
    const int i = FindMember(t);
    if (i >= 0) targets.erase(targets.begin() + i);
}

int CameraTargetGroup::FindMember(const Transform& t) const {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].target.Get() == &t) return static_cast<int>(i);
    return -1;
}

bool CameraTargetGroup::IsEmpty() const {
    return !WeightedCenter().has_value();
}

std::optional<glm::vec3> CameraTargetGroup::WeightedCenter() const {
    glm::vec3 sum(0.f);
    float total = 0.f;
    for (const Target& m : targets) {
        const Transform* t = m.target.Get();
        if (!t || m.weight <= 0.f) continue;
        sum += t->position() * m.weight;
        total += m.weight;
    }
    // Guards the division. With weight 1 at x = 0 and weight 3 at x = 4, the centre is 12 / 4 = 3.
    if (total <= 0.f) return std::nullopt;
    return sum / total;
}

std::optional<Bounds> CameraTargetGroup::WeightedBounds() const {
    const std::optional<glm::vec3> center = WeightedCenter();
    if (!center) return std::nullopt;
    float maxWeight = 0.f;
    for (const Target& m : targets)
        if (m.target.Get()) maxWeight = std::max(maxWeight, m.weight);
    glm::vec3 lo(0.f), hi(0.f);
    bool any = false;
    for (const Target& m : targets) {
        const Transform* t = m.target.Get();
        if (!t || m.weight <= 0.f) continue;
        // maxWeight is above 0 here, since a centre exists only with a live positive weight. In
        // the example of centre 3, the target at x = 0 has share 1/3 and is framed at x = 2.
        const float share = m.weight / maxWeight;
        const glm::vec3 p = *center + (t->position() - *center) * share;
        const glm::vec3 r(std::max(m.radius, 0.f) * share);
        // The first target sets the box outright; otherwise the initial zeros would stretch it to
        // the world origin.
        lo = any ? glm::min(lo, p - r) : p - r;
        hi = any ? glm::max(hi, p + r) : p + r;
        any = true;
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
