// The look of every skill: its muzzle flash, the effect that travels with it, its hit burst
// and its delayed-trigger flash, each built from meshes, particles and trails by name
// ("eff_fireball", "eff_black_hole", ...). One-shot effects take themselves away once
// played, held effects when their user lets them go (ReleaseEffect); both wait,
// deactivated, in the run's pool of their name for the next instantiation, so a battle
// firing skills does not build them again. Handles to an effect read empty once it is back
// in the pool.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace skill {

// Empty for an empty name. An unknown name warns and gives a neutral spark burst, so a
// skill with a damaged template still shows something.
engine::ObjectTemplate EffectTemplate(std::string_view name);
// True when `name` has its own look.
bool HasEffect(std::string_view name);
// Puts an effect made from one of these templates back in its pool at once (anything else
// is destroyed).
void ReleaseEffect(engine::GameObject& effect);

// A handle on an effect that lets go once a one-shot effect has gone back to its pool (the
// object may be showing for someone else by then).
class EffectRef {
  public:
    EffectRef& operator=(engine::GameObject* effect);
    engine::GameObject* Get() const;

  private:
    engine::Handle<engine::GameObject> object_;
    uint32_t retired_ = 0;
};

}  // namespace skill
