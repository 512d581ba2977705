/*
 * Computes a shake offset from a time and the profile alone, without stored state or random
 * numbers, so equal times give equal samples.
 */
#include "engine/camera_rig/camera_noise.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Two sines at an irrational ratio: in [-1, 1], irregular enough to read as a shake.
float Wobble(double phase, double seed) {
    const double a = std::sin(phase + seed);
    const double b = std::sin(phase * 2.3183 + seed * 1.7);
    // The weights add up to 1, which keeps the sum within [-1, 1].
    return static_cast<float>(0.6 * a + 0.4 * b);
}

}  // namespace

CameraNoise::Sample CameraNoise::Evaluate(double t) const {
    Sample s;
    if (amplitudeGain == 0.f) return s;
    const double phase = t * frequency * frequencyGain * 2.0 * glm::pi<double>();
    // Each axis gets its own rate and seed, so the axes do not move in step.
    s.position =
        glm::vec3(Wobble(phase, 0.0), Wobble(phase * 1.13, 2.1), Wobble(phase * 0.91, 4.4)) *
        positionAmplitude * amplitudeGain;
    const float roll = Wobble(phase * 0.87, 5.9) * rollAmplitude * amplitudeGain;
    s.rotation = glm::angleAxis(glm::radians(roll), glm::vec3(0.f, 0.f, 1.f));
    return s;
}

}  // namespace engine
