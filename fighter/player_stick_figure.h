// PlayerStickFigure: the fighter's plain look until an animated model is given: a stick
// figure of coloured lines with a round head and a facing nose, leaning with the state
// (crouched while aiming, stretched along a dash, tipped back while knocked, arms up on a
// ledge). Implements IPlayerModel, so hit stop, colour and god mode work on it.
#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "fighter/player_model.h"

namespace engine {
class GameObject;
class LineRenderer;
class MeshRenderer;
class World;
}  // namespace engine

namespace gameplay {

class Player;

class PlayerStickFigure final : public engine::Component, public IPlayerModel {
  public:
    // Builds the figure as a child of `player` and returns its object.
    static engine::GameObject& Build(engine::World& world, Player& player);

    engine::Transform& modelTransform() override;  // the pose node, in world-aligned axes
    void SetColor(const glm::vec4& color) override;
    void SetAnimationSpeed(float speed) override { animationSpeed_ = speed; }
    void SetForward(const glm::vec3& forward) override;
    engine::MeshRenderer* materialRenderer() override;

    float animationSpeed() const { return animationSpeed_; }
    float lean() const { return lean_; }  // radians, positive towards the facing side

    void LateUpdate() override;

  private:
    void Pose();

    engine::Handle<Player> player_;
    engine::Handle<engine::GameObject> pose_;
    engine::Handle<engine::LineRenderer> body_;  // legs, spine, arms as one strip
    engine::Handle<engine::LineRenderer> arms_;
    engine::Handle<engine::MeshRenderer> head_;
    engine::Handle<engine::LineRenderer> nose_;
    float animationSpeed_ = 1.f;
    float facing_ = 1.f;  // +1 right, -1 left
    float lean_ = 0.f;
    float crouch_ = 0.f;
    float phase_ = 0.f;
};

}  // namespace gameplay
