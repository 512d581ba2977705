// CameraNoise: the shake channel of a virtual camera. The profile gives the largest offset
// at gain 1; amplitudeGain scales it (0 is still, which is the resting state) and
// frequencyGain scales how fast it wobbles. The wobble is a fixed sum of sines, so it
// repeats run to run and never exceeds the profile times the gain.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct CameraNoise {
    float amplitudeGain = 0.f;
    float frequencyGain = 1.f;
    glm::vec3 positionAmplitude{0.12f, 0.12f, 0.f};  // metres at gain 1, per axis
    float rollAmplitude = 0.4f;                      // degrees at gain 1, about the view axis
    float frequency = 9.f;                           // wobbles per second at frequency gain 1

    // Offset at noise time `t` (seconds): a position in the camera's local axes and a roll.
    struct Sample {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    Sample Evaluate(double t) const;
};

}  // namespace engine
