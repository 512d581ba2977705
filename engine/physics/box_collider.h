// Box collider: an oriented box `size` metres across, centred on center().
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}

    const glm::vec3& size() const { return size_; }
    // Full edge lengths in local units; negative or non-finite values are refused with a warning.
    void SetSize(const glm::vec3& size);

    Bounds bounds() const override;

  private:
    glm::vec3 size_{1.f};
};

}  // namespace engine
