// Box, sphere and capsule colliders: their sizes and world bounds.
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/internal/bullet_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {
namespace {

// Guards the length setters below, which return without touching their field when this is false.
// Zero passes. The isfinite test is there for infinity, which v >= 0 alone would let through.
bool UsableLength(float v, const Collider& c, const char* what) {
    if (std::isfinite(v) && v >= 0.f) return true;
    log::Warning(std::string("[physics] collider on '") + c.gameObject().name() + "': " + what +
                 " " + std::to_string(v) + " refused; use a finite value >= 0");
    return false;
}

// Absolute rotation matrix: turns local half extents into world AABB extents.
glm::mat3 AbsRotation(const glm::quat& q) {
    // Each world extent is the sum of the local half extents weighted by the absolute matrix
    // entries. A unit box turned 45 degrees about y gets 0.5 * 0.707 + 0.5 * 0.707 = 0.707 along x
    // and z.
    glm::mat3 m = glm::mat3_cast(q);
    for (int i = 0; i < 3; ++i) m[i] = glm::abs(m[i]);
    return m;
}

}  // namespace

// Box -----------------------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& size) {
    // All three components are checked before size_ is written, so one bad value leaves the whole
    // old size in place.
    if (!UsableLength(size.x, *this, "box size") || !UsableLength(size.y, *this, "box size") ||
        !UsableLength(size.z, *this, "box size"))
        return;
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // The scale applies along the box's own axes, so it multiplies the half size before the
    // rotation. Its absolute value keeps a mirrored box's extents positive.
    return {t.TransformPoint(center()), AbsRotation(t.rotation()) * (size_ * 0.5f * scale)};
}

// Sphere --------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
    if (!UsableLength(radius, *this, "sphere radius") || radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    // With radius 0.5 and scale (1, -3, 2) the extent is 1.5 on every axis. Rotation plays no
    // part.
    return {t.TransformPoint(center()),
            glm::vec3(radius_ * physics_internal::MaxOf(glm::abs(t.lossyScale())))};
}

// Capsule -------------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
    if (!UsableLength(radius, *this, "capsule radius") || radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // A height below twice the radius is stored as given; worldHeight() raises it when it is read.
    if (!UsableLength(height, *this, "capsule height") || height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // direction_ indexes three-component vectors below, so nothing outside 0..2 may be stored.
    if (axis < 0 || axis > 2) {
        log::Warning("[physics] collider on '" + gameObject().name() + "': capsule direction " +
                     std::to_string(axis) + " refused; use 0 (x), 1 (y) or 2 (z)");
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

float CapsuleCollider::worldRadius() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    // Takes the larger scale of the two axes across the capsule: for direction_ 1 these are 2 and
    // 0.
    return radius_ * std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
}

float CapsuleCollider::worldHeight() const {
    // The height includes both caps, so it cannot fall below two radii; at that limit the capsule
    // is a sphere.
    return std::max(height_ * std::abs(transform().lossyScale()[direction_]), 2.f * worldRadius());
}

Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    const float r = worldRadius();
    // Not negative, because worldHeight() is at least 2 * r. Height 2 and radius 0.5 at scale 1
    // give 0.5, so an upright capsule's extents are (0.5, 1, 0.5).
    const float halfSegment = worldHeight() * 0.5f - r;
    glm::vec3 axis(0.f);
    axis[direction_] = 1.f;
    const glm::vec3 worldAxis = glm::abs(t.rotation() * axis);
    return {t.TransformPoint(center()), worldAxis * halfSegment + glm::vec3(r)};
}

}  // namespace engine
