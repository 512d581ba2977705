// The battle's own effect templates, built in code (the fighter's effects are in
// fighter/presentation/fighter_effects.h):
//
//   KnockOutBurst    a fighter leaves the stage: a blast cone aimed back at the stage and a
//                    popping flash; one per fighter, replayed (hidden, then shown)
//   FinalBlowFlash   the final blow's slow motion: a ring of light and sparks at the last
//                    fighters; removes itself once played
//   VictoryConfetti  the human won: confetti in the fighter colours over the stage;
//                    removes itself once played
#pragma once
#include "engine/core/world.h"

namespace gameplay::effects {

engine::ObjectTemplate KnockOutBurst();
engine::ObjectTemplate FinalBlowFlash();
engine::ObjectTemplate VictoryConfetti();

}  // namespace gameplay::effects
