// Sphere collider: a ball of `radius` metres around center(). The largest axis of the
// Transform's scale scales the radius.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    SphereCollider() : Collider(Shape::Sphere) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);  // negative or non-finite values are refused with a warning

    Bounds bounds() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
