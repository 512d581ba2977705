/*
 * Each look is one sphere query with no layer mask or tag test, so callers must pick out ledges
 * and platforms themselves; FindTargets is the same look from this object's own position.
 */
#include "ai/ai_field_of_view.h"

#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace gameplay {

std::vector<engine::Collider*> AIFieldOfView::FindTargets() const {
    return FindTargetsFrom(transform().position());
}

std::vector<engine::Collider*> AIFieldOfView::FindTargetsFrom(glm::vec3 position) const {
    return engine::Physics::OverlapSphere(position + glm::vec3(0.f, 1.f, 0.f), viewRadious);
}

void AIFieldOfView::FindTargetsFrom(glm::vec3 position, std::vector<engine::Collider*>& out) const {
    engine::Physics::OverlapSphere(position + glm::vec3(0.f, 1.f, 0.f), viewRadious, out);
}

}  // namespace gameplay
