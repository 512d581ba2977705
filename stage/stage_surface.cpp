#include "stage/stage_surface.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace gameplay {

void ApplySurface(engine::Transform* model, const engine::MaterialPtr& mat, float repeatsPerUnit) {
    if (!model || !mat) return;
    auto* renderer = model->gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    renderer->SetSharedMaterial(mat);
    // Own copy: the same material on a wider block must not stretch the others' tiles.
    const glm::vec3 s = model->localScale();
    renderer->material().tiling = {s.x * repeatsPerUnit, s.y * repeatsPerUnit};
}

}  // namespace gameplay
