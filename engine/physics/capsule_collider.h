// Capsule collider: a cylinder with two half-sphere caps along local axis `direction`
// (0 = x, 1 = y, 2 = z). `height` is the full length including the caps; a height below
// twice the radius gives a sphere.
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    CapsuleCollider() : Collider(Shape::Capsule) {}

    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float radius);  // negative or non-finite values are refused with a warning
    void SetHeight(float height);  // negative or non-finite values are refused with a warning
    void SetDirection(int axis);   // 0, 1 or 2; anything else is refused with a warning

    // World radius and full height after the Transform's scale.
    float worldRadius() const;
    float worldHeight() const;

    Bounds bounds() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
