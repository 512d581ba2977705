/*
 * Adds the scroll rate times the frame step to the material's offset; without a mesh renderer
 * nothing moves.
 */
#include "presentation/motion/texture_tilling.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

namespace gameplay {

void TextureTilling::Update() {
    auto* r = gameObject().GetComponent<engine::MeshRenderer>();
    mat = r ? &r->material() : nullptr;
    if (mat) mat->offset += tilling * engine::Time::deltaTime();
}

}  // namespace gameplay
