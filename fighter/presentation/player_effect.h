// PlayerEffect: a fighter's particle and trail effects, on the fighter object. It builds
// its effect children when added (dash trail, knocked smoke, aim charge) and, on its
// first frame, private copies of the hit, strong-hit and landing effects, which live as
// long as the scene and hide themselves after playing.
//
//   aiming      charge shown            dashing   trail shown
//   knocked     smoke emits             out       everything stops
//   landing     puff at the landing spot
//   hit landed  spark at the hit, twice the size for a critical hit; the strong spark
//               instead after an aim held over 0.8 s
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

namespace gameplay {

class Player;

class PlayerEffect final : public engine::Component {
  public:
    static constexpr float kStrongChargeTime = 0.8f;  // seconds of aim for the strong spark
    static constexpr float kStopTimeScale = 0.5f;
    static constexpr float kStopSeconds = 0.2f;  // real time

    engine::Handle<engine::GameObject> _dash;
    engine::Handle<engine::ParticleSystem> _smokeTrail;
    engine::Handle<engine::GameObject> _attackCharging;
    // Private copies (the templates are built in code).
    engine::Handle<engine::GameObject> _enterGround;
    engine::Handle<engine::GameObject> _attackHit;
    engine::Handle<engine::GameObject> _attackHitMore;
    engine::Handle<Player> _player;

    void StopAll();
    // Halves the time scale for 0.2 s of real time, then restores it (nothing calls it).
    engine::Routine StopTime();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowHit(const glm::vec3& position);
    static void Restart(engine::GameObject* effect);
};

}  // namespace gameplay
