// ParticleSystem: simple CPU particles drawn as camera-facing quads.
//
// Simulated in Update with scaled time, headless too. Frame by frame:
//   Play()    emits `burstCount` particles at once, then `emissionRate` per second; a
//             non-looping system stops emitting after `duration` seconds, a looping one
//             bursts again at the start of every cycle.
//   Stop()    stops emitting; live particles finish their lifetime.
//   Clear()   removes every live particle (emission state unchanged).
// Enabling the component with `playOnAwake` plays it afresh in its next Update, so
// settings and position made right after enabling apply to the first burst; disabling it
// clears it.
// Each particle moves at `startSpeed` in its emission direction, falls with
// `gravityModifier` x 9.81 m/s^2, and (with `fadeOut`) fades to transparent with age.
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

enum class SimulationSpace { Local, World };
enum class ParticleShape {
    Cone,    // around the transform's forward, within `shapeAngle` degrees
    Sphere,  // any direction
};

class ParticleSystem final : public Component {
  public:
    // Room for the bursts and streams the game uses from the start, so that the first one
    // in play (a system first shown long after it was made) does not grow the list.
    static constexpr size_t kInitialRoom = 128;
    ParticleSystem() { particles_.reserve(kInitialRoom); }
    // Main ---------------------------------------------------------------------
    float duration = 5.f;  // seconds per emission cycle
    bool looping = true;
    bool playOnAwake = true;
    glm::vec4 startColor{1.f};
    float startSize = 1.f;        // world units across
    float startSpeed = 5.f;       // world units per second
    float startLifetime = 5.f;    // seconds
    float gravityModifier = 0.f;  // multiples of 9.81 m/s^2 downwards
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // Emission and shape -----------------------------------------------------------
    float emissionRate = 10.f;  // particles per second while emitting
    int burstCount = 0;         // particles at the start of each cycle
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.f;  // degrees, cone half-angle
    float shapeRadius = 0.f;  // world units: particles start within this sphere

    // Look ---------------------------------------------------------------------
    bool fadeOut = true;        // alpha falls to 0 over the lifetime
    float endSizeFactor = 1.f;  // size at the end of life, as a factor of startSize
    MaterialPtr material;       // null: a soft white dot, alpha-blended

    struct Particle {
        glm::vec3 position;  // in simulationSpace
        glm::vec3 velocity;
        glm::vec4 color;
        float size;
        float age;
        float lifetime;
    };

    // Control ------------------------------------------------------------------
    void Play();  // restarts the cycle when already emitting
    void Stop();  // stops emitting only
    void Clear();
    void Emit(int count);  // emits now, whether playing or not
    bool isEmitting() const { return emitting_ || playPending_; }
    bool isPlaying() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    glm::vec3 WorldPosition(const Particle& p) const;
    glm::vec4 CurrentColor(const Particle& p) const;  // with the fade applied
    float CurrentSize(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Simulate(float dt);
    float Uniform();  // 0..1

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool playPending_ = false;  // enabled with playOnAwake: Play in the next Update
    float cycleTime_ = 0.f;
    float emitDebt_ = 0.f;  // fractional particles owed by the rate
    std::minstd_rand rng_;  // private: effects never disturb the game's random sequence
};

}  // namespace engine
