// StagePlatform: one floating platform slot, a solid box with a visible model. The stage
// assembly may give it a behaviour: moving back and forth or disappearing periodically.
#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"

namespace engine {
namespace random {
class Stream;
}
class World;
}  // namespace engine

namespace gameplay {

class StagePlatform final : public engine::Component {
  public:
    engine::Handle<engine::Transform> _model;
    engine::Handle<engine::BoxCollider> _collider;

    // Builds a platform slot named `name` under `parent` whose top surface is at local
    // `position`: collider on layer 8, box model of `size`. Transient reference.
    static StagePlatform& Create(engine::World& world, engine::Transform* parent,
                                 const std::string& name, const glm::vec3& position,
                                 const glm::vec3& size);

    // The model draws `mat` with its texture repeating every 10 units.
    void SetMaterial(const engine::MaterialPtr& mat);
    // Behaviours draw from `random`, which must outlive the platform (the battle's stream).
    void AddRandomMove(engine::random::Stream& random);
    void AddRandomDisappeared(engine::random::Stream& random);

    float size() const;  // the model's width
    glm::vec3 position() const;
    glm::vec3 localPosition() const;
    engine::Transform* model() const { return _model.Get(); }
    engine::BoxCollider* boxCollider() const { return _collider.Get(); }
};

}  // namespace gameplay
