/*
 * Simulates particles on the CPU, from emission through ageing to removal. Enabling at most marks
 * a play as pending; the next Update starts it and returns, and later Updates run Simulate, which
 * moves and expires live particles before emitting, so new ones first move in the following step.
 * Positions and velocities are kept in simulationSpace, and WorldPosition converts local positions
 * for callers.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;  // m/s^2
constexpr float kPi = 3.14159265358979f;
}  // namespace

void ParticleSystem::Awake() {
    rng_.seed(id().index * 2654435761u + 1u);
}

void ParticleSystem::OnEnable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Add(r->registry().particles, this);
    playPending_ = playOnAwake;
}

void ParticleSystem::OnDisable() {
    if (Renderer* r = Renderer::Current()) RenderRegistry::Remove(r->registry().particles, this);
    Clear();
    emitting_ = playPending_ = false;
}

void ParticleSystem::Play() {
    playPending_ = false;
    emitting_ = true;
    cycleTime_ = 0.f;
    emitDebt_ = 0.f;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    emitting_ = playPending_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::Uniform() {
    return std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    const glm::vec3 origin = t.position();
    const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.f, 180.f)));
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        // Direction in the emitter's local frame.
        glm::vec3 dir;
        if (shape == ParticleShape::Sphere) {
            // A uniform z with a uniform angle spreads directions evenly over the sphere, since
            // slices of equal height have equal area.
            const float z = Uniform() * 2.f - 1.f, a = Uniform() * 2.f * kPi;
            const float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
        } else {
            // The same even spread, limited to the cap between cosMax and 1: at 25 degrees z runs
            // from about 0.906 to 1, and at 0 degrees every direction is +z.
            const float z = 1.f - Uniform() * (1.f - cosMax), a = Uniform() * 2.f * kPi;
            const float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
        }
        glm::vec3 start = dir * (shapeRadius * Uniform());
        if (simulationSpace == SimulationSpace::World) {
            dir = rotation * dir;
            start = origin + rotation * start;
        }
        // The lifetime floor keeps CurrentColor and CurrentSize from dividing by zero.
        particles_.push_back(
            {start, dir * startSpeed, startColor, startSize, 0.f, std::max(startLifetime, 1e-4f)});
    }
}

void ParticleSystem::Update() {
    if (playPending_) {
        Play();
        return;
    }
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    glm::vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    // Gravity points down in the world, so it is turned into the emitter's frame when particles
    // are stored locally.
    if (simulationSpace == SimulationSpace::Local)
        gravity = glm::inverse(transform().rotation()) * gravity;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    float emitTime = dt;
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (looping && duration > 0.f) {
            // The rate covers the whole frame; each new cycle bursts once.
            while (cycleTime_ >= duration) {
                // With duration 5, a cycle time of 12 bursts twice and leaves 2, so a long frame
                // skips no burst.
                cycleTime_ -= duration;
                Emit(burstCount);
            }
        } else {
            // Only the part of the step before the end emits: with duration 5, a step of 0.5 from
            // 4.8 reaches 5.3 and counts 0.2 seconds.
            emitTime -= cycleTime_ - duration;
            emitting_ = false;
        }
    }
    // Whole particles are emitted and the fraction carries over: at rate 10 with steps of 0.25
    // seconds, 2.5 are due, so 2 go out now and 3 next time. The debt is reduced before Emit, so
    // particles refused at maxParticles are not owed later.
    emitDebt_ += std::max(emissionRate, 0.f) * std::max(emitTime, 0.f);
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position
                                                     : transform().TransformPoint(p.position);
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
    glm::vec4 c = p.color;
    if (fadeOut) c.a *= std::clamp(1.f - p.age / p.lifetime, 0.f, 1.f);
    return c;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return p.size * (1.f + (endSizeFactor - 1.f) * t);
}

}  // namespace engine
