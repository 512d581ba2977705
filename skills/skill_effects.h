// The look of every skill: its muzzle flash, the effect that travels with it, its hit burst
// and its delayed-trigger flash, each built from meshes, particles and trails by name
// ("eff_fireball", "eff_black_hole", ...). One-shot effects remove themselves.
#pragma once
#include <string_view>

#include "engine/core/world.h"

namespace skill {

// Empty for an empty name. An unknown name warns and gives a neutral spark burst, so a
// skill with a damaged template still shows something.
engine::ObjectTemplate EffectTemplate(std::string_view name);
// True when `name` has its own look.
bool HasEffect(std::string_view name);

}  // namespace skill
