// IPlayerModel: the fighter's view of its character model (a child object built by
// Player::SetCharacter). The animated presentation implements it; until a model builder
// is given the fighter builds its plain stick figure (PlayerStickFigure).
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace gameplay {

class IPlayerModel {
  public:
    virtual ~IPlayerModel() = default;
    // The model's root transform (hit stop shakes its local position).
    virtual engine::Transform& modelTransform() = 0;
    // Tint (team colour).
    virtual void SetColor(const glm::vec4& color) = 0;
    // Animation playback speed (0 freezes it during hit stop).
    virtual void SetAnimationSpeed(float speed) = 0;
    // Turns the model to face `forward` (left or right).
    virtual void SetForward(const glm::vec3& forward) = 0;
    // The renderer whose last material slot god mode swaps; null when there is none.
    virtual engine::MeshRenderer* materialRenderer() = 0;
};

}  // namespace gameplay
