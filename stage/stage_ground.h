// StageGround: the main ground, a solid box with a visible model and a ledge marker at each
// end. Its width is the stage's ground size; SetSize keeps the model, the collider and the
// ledge markers in step.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"

namespace engine {
class World;
}  // namespace engine

namespace gameplay {

class StageGround final : public engine::Component {
  public:
    engine::Handle<engine::Transform> _model;
    engine::Handle<engine::Transform> _ledgeLeft;
    engine::Handle<engine::Transform> _ledgeRight;
    engine::Handle<engine::BoxCollider> _collider;

    // Builds a ground object under `parent`: collider on layer 8 tagged "Ground", a box
    // model `size` wide, ledge markers tagged "Ledge". Transient reference.
    static StageGround& Create(engine::World& world, engine::Transform* parent,
                               const glm::vec3& size);

    // Width (x), keeping the model's height and depth.
    void SetSize(float size);
    // The model draws `mat` with its texture repeating every 5 units.
    void SetMaterial(const engine::MaterialPtr& mat);

    glm::vec3 size() const;  // the collider's size; x is the ground width
    glm::vec3 position() const;
    glm::vec3 localPosition() const;
};

}  // namespace gameplay
