// The look of a stage block's model: its own copy of a shared surface material, tiled by
// the model's scale so a wider block repeats its texture rather than stretching it.
#pragma once
#include "engine/core/transform.h"
#include "engine/render/material.h"

namespace gameplay {

// `repeatsPerUnit`: texture repeats per unit of model scale. Nothing happens without a
// model, a material or a mesh renderer on the model.
void ApplySurface(engine::Transform* model, const engine::MaterialPtr& mat, float repeatsPerUnit);

}  // namespace gameplay
