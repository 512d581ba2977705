// A stick fighter's pose: joint angles in the fighter's side plane (radians; limbs
// measured from hanging straight down, positive towards the facing side; the spine from
// straight up, positive leaning forward) and an offset of the hips. "Near" limbs are the
// ones on the camera's side.
#pragma once
#include <glm/vec2.hpp>

namespace gameplay::figure {

struct Pose {
    glm::vec2 hips{0.f, 0.f};  // metres from the rest height, x towards the facing side
    float spin = 0.f;          // whole-body roll about the depth axis (tumbling)
    float spine = 0.f;
    float neck = 0.f;
    float shoulderNear = 0.f, elbowNear = 0.f;
    float shoulderFar = 0.f, elbowFar = 0.f;
    float hipNear = 0.f, kneeNear = 0.f;
    float hipFar = 0.f, kneeFar = 0.f;
    float tails = 0.f;  // headband tails or scarf, from hanging back
};

inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

inline Pose Mix(const Pose& a, const Pose& b, float t) {
    Pose p;
    p.hips = a.hips + (b.hips - a.hips) * t;
    p.spin = Mix(a.spin, b.spin, t);
    p.spine = Mix(a.spine, b.spine, t);
    p.neck = Mix(a.neck, b.neck, t);
    p.shoulderNear = Mix(a.shoulderNear, b.shoulderNear, t);
    p.elbowNear = Mix(a.elbowNear, b.elbowNear, t);
    p.shoulderFar = Mix(a.shoulderFar, b.shoulderFar, t);
    p.elbowFar = Mix(a.elbowFar, b.elbowFar, t);
    p.hipNear = Mix(a.hipNear, b.hipNear, t);
    p.kneeNear = Mix(a.kneeNear, b.kneeNear, t);
    p.hipFar = Mix(a.hipFar, b.hipFar, t);
    p.kneeFar = Mix(a.kneeFar, b.kneeFar, t);
    p.tails = Mix(a.tails, b.tails, t);
    return p;
}

}  // namespace gameplay::figure
