// Surface properties of colliders. A material may be shared by many colliders
// (Collider::SetSharedMaterial); edits take effect from the next physics step.
#pragma once

namespace engine {

// How the values of the two colliders in a contact are combined. When the two modes differ,
// the higher-ranked one applies: Average < Minimum < Multiply < Maximum.
enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
    float friction = 0.6f;   // Coulomb coefficient, >= 0
    float bounciness = 0.f;  // share of the approach speed kept after a bounce, 0..1
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

    bool operator==(const PhysicsMaterial&) const = default;
};

// Combines one value of two materials with the winning mode of the two.
float CombineMaterialValue(float a, float b, PhysicsMaterialCombine modeA,
                           PhysicsMaterialCombine modeB);

}  // namespace engine
